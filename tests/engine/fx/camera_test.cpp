// Cameras: projection to and from the screen, rays, the main camera, and
// what a camera sees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/camera.hpp"
#include "engine/fx/camera_system.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;

// Exercises a camera's projection in both directions, its picking rays, the choice of the main
// camera and visibility tests, comparing each result with values worked out by hand. Most tests
// build their cameras in code through the fixture's helper, in a world that belongs to that one
// test, so a changed screen size or tag does not carry over. The last test takes the data path: it
// loads a camera from JSON text and reads the fields back. Vector results go through expect_near,
// which applies one absolute tolerance to each axis separately.
void expect_near(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class Cameras : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so registering the types has to tolerate being
    // repeated within one process.
    void SetUp() override { register_fx_types(); }
    // The world owns the object and its camera; the returned pointer is for use while that object
    // lives. Angles are in degrees. Apart from the projection kind, the camera keeps its default
    // settings, so tests set what they depend on.
    Camera* camera(const std::string& name, Vec3 pos, Vec3 euler, bool ortho = false) {
        auto& g = w_.create_object(name);
        g.transform().set_position(pos);
        g.transform().set_euler_angles(euler);
        auto* c = g.add_component<Camera>();
        c->orthographic = ortho;
        return c;
    }
    World w_;
};

// One row of the round-trip test. The name serves both as the object's name and as the label
// printed when a check fails.
struct Placement {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
};

TEST_F(Cameras, WorldToScreenAndBackIsTheSamePoint) {
    const Placement placements[] = {
        {"perspective at origin", false, {0, 0, 0}, {0, 0, 0}},
        {"perspective turned and tilted", false, {5, 12, -30}, {20, 135, 0}},
        {"perspective rolled", false, {-3, 1, 2}, {0, 0, 30}},
        {"orthographic at origin", true, {0, 0, -10}, {0, 0, 0}},
        {"orthographic turned", true, {4, 40, 4}, {90, 45, 0}},
    };
    for (const auto& pl : placements) {
        Camera* c = camera(pl.name, pl.position, pl.euler, pl.orthographic);
        c->orthographic_size = 7;
        c->field_of_view = 50;
        // All four points have positive z, so they lie ahead of the camera, but not all are on
        // screen. With a 50 degree view the half height at depth 4 is about 1.9, so (-8, 4, 4)
        // falls outside the perspective views and must still survive the round trip.
        for (Vec3 local : {Vec3(0, 0, 10), Vec3(3, -2, 25), Vec3(-8, 4, 4), Vec3(1, 1, 900)}) {
            // A point in front of the camera, in its own axes.
            Vec3 world = c->transform().transform_point(local);
            Vec3 screen = c->world_to_screen_point(world);
            // Tolerances grow with depth because float error does: 0.01 at depth 10, 0.9 at depth
            // 900.
            EXPECT_NEAR(screen.z, local.z, 1e-3f * local.z) << pl.name;
            Vec3 back = c->screen_to_world_point(screen);
            expect_near(back, world, 2e-3f * local.z, pl.name);
            Vec3 vp = c->world_to_viewport_point(world);
            expect_near(c->viewport_to_world_point(vp), world, 2e-3f * local.z, pl.name);
        }
        c->game_object().set_active(false);
    }
}

TEST_F(Cameras, KnownPointsLandWhereTheProjectionPutsThem) {
    Camera* c = camera("Cam", {0, 0, 0}, {0, 0, 0});
    c->field_of_view = 90;
    // On the view axis: the centre of the 1920 x 1080 headless screen.
    expect_near(c->world_to_screen_point({0, 0, 10}), {960, 540, 10}, 1e-3f, "centre");
    // With a 90 degree vertical view, y = z is the top edge.
    expect_near(c->world_to_screen_point({0, 10, 10}), {960, 1080, 10}, 1e-2f, "top");
    // Viewport coordinates run from 0 to 1 starting at the lower-left corner, while z stays a
    // depth in world units. The point at y = -z is the bottom edge, hence y = 0.
    expect_near(c->world_to_viewport_point({0, -10, 10}), {0.5f, 0, 10}, 1e-5f, "bottom");
    // The frontend's window changes the aspect.
    w_.system<CameraSystem>().set_screen_size(1000, 1000);
    // With aspect 1 the horizontal view is also 90 degrees, so at depth 10 the right edge is at x
    // = 10, which is pixel 1000.
    EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
    expect_near(c->world_to_screen_point({10, 0, 10}), {1000, 500, 10}, 1e-2f, "right edge, square screen");
    // A camera drawing into the right half of the screen.
    c->viewport_position = {0.5f, 0};
    // The rectangle is in fractions of the screen. The view's centre lands at (0.5 + 0.5 * 0.5) *
    // 1000 = 750 across and stays at 500 up. A centre point does not depend on the aspect, so this
    // checks only the rectangle's offset and scale.
    c->viewport_size = {0.5f, 1};
    expect_near(c->world_to_screen_point({0, 0, 10}), {750, 500, 10}, 1e-2f, "half screen");
    expect_near(c->screen_to_world_point({750, 500, 10}), {0, 0, 10}, 1e-3f, "half screen back");

    Camera* o = camera("Ortho", {2, 3, -10}, {0, 0, 0}, true);
    o->orthographic_size = 5;  // square screen: 10 x 10 units
    // The size is half the view's height, so the corners are 5 units from the camera's (2, 3): 2 -
    // 5 = -3 and 3 - 5 = -2. Depth counts from the camera, so z is -10 + 10 = 0.
    expect_near(o->viewport_to_world_point({0, 0, 10}), {-3, -2, 0}, 1e-4f, "lower-left corner");
    expect_near(o->viewport_to_world_point({1, 1, 1}), {7, 8, -9}, 1e-4f, "upper-right corner");
    // Depth does not change where a point lands on an orthographic screen.
    EXPECT_NEAR(o->world_to_screen_point({2, 8, 50}).y, 1000, 1e-2f);
}

TEST_F(Cameras, APointBehindTheCameraHasNegativeDepth) {
    for (bool ortho : {false, true}) {
        Camera* c = camera(ortho ? "O" : "P", {0, 0, 0}, {0, 0, 0}, ortho);
        Vec3 ahead = c->world_to_screen_point({2, 1, 10});
        Vec3 behind = c->world_to_screen_point({2, 1, -10});
        EXPECT_GT(ahead.z, 0) << ortho;
        // Depth is the signed distance along the view axis and is not clamped, for either
        // projection.
        EXPECT_FLOAT_EQ(behind.z, -10) << ortho;
        // A perspective projection divides by depth, so going from 10 to -10 flips the offset from
        // the screen centre (960, 540). An orthographic one has no such division and leaves x and
        // y as they were.
        if (!ortho) {
            // Mirrored through the centre, as the projection gives.
            EXPECT_NEAR(behind.x - 960, -(ahead.x - 960), 1e-2f);
            EXPECT_NEAR(behind.y - 540, -(ahead.y - 540), 1e-2f);
        }
        // And it is not seen.
        EXPECT_FALSE(c->sees(Bounds{{0, 0, -10}, {1, 1, 1}})) << ortho;
        EXPECT_TRUE(c->sees(Bounds{{0, 0, 10}, {1, 1, 1}})) << ortho;
        c->game_object().set_active(false);
    }
}

TEST_F(Cameras, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    Camera* c = camera("Cam", {1, 2, 3}, {10, 30, 0});
    Ray centre = c->screen_point_to_ray({960, 540, 0});
    expect_near(centre.direction, c->transform().forward(), 1e-5f, "centre ray");
    // The pixel is given with z = 0, yet the ray begins near_clip ahead of the camera, not at the
    // camera itself.
    expect_near(centre.origin, c->transform().position() + c->transform().forward() * c->near_clip, 1e-4f, "origin");
    Vec3 target = c->screen_to_world_point({200, 900, 40});
    Ray r = c->screen_point_to_ray({200, 900, 0});
    // Unit length is what lets the check below pass a world distance to point() and expect to
    // arrive at the target.
    EXPECT_NEAR(r.direction.length(), 1, 1e-5f);
    // The target lies on the ray.
    Vec3 to = target - r.origin;
    expect_near(r.point(to.length()), target, 1e-2f, "through the point");

    Camera* o = camera("Ortho", {0, 10, 0}, {90, 0, 0}, true);  // looking down
    Ray a = o->screen_point_to_ray({0, 0, 0});
    Ray b = o->screen_point_to_ray({1920, 1080, 0});
    expect_near(a.direction, {0, -1, 0}, 1e-5f, "ortho ray a");
    expect_near(b.direction, {0, -1, 0}, 1e-5f, "ortho ray b");
    // Orthographic rays share one direction, so two pixels can differ only in where their rays
    // start. The view size is left at its default here, hence the loose lower bound.
    EXPECT_GT(distance(a.origin, b.origin), 10.0f);
}

TEST_F(Cameras, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(w_), nullptr);
    Camera* side = camera("Side", {}, {});
    EXPECT_EQ(Camera::main(w_), nullptr);  // untagged
    Camera* main = camera("Main", {}, {});
    main->game_object().set_tag("MainCamera");
    main->depth = -1;
    Camera* cut = camera("CutScene", {}, {});
    cut->game_object().set_tag("MainCamera");
    cut->depth = 5;
    EXPECT_EQ(Camera::main(w_), main);
    EXPECT_EQ(Camera::main(), main);

    // Hidden (the briefing hides the gameplay camera) or disabled: the next one.
    main->game_object().set_active(false);
    // Deactivating the object is enough to take its camera out, even though the component itself
    // is still enabled.
    EXPECT_EQ(Camera::main(w_), cut);
    cut->set_enabled(false);
    EXPECT_EQ(Camera::main(w_), nullptr);
    main->game_object().set_active(true);
    EXPECT_EQ(Camera::main(w_), main);

    cut->set_enabled(true);
    // Sorted by ascending depth: -1, then the untouched default of the side camera, then 5. The
    // untagged camera is listed too, since the tag matters only for choosing the main one.
    auto order = w_.system<CameraSystem>().cameras_by_depth();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], main);
    EXPECT_EQ(order[1], side);
    EXPECT_EQ(order[2], cut);

    // A destroyed camera stops being the main one at once, not at the end
    // of the frame when it is freed.
    w_.destroy(main->game_object());
    EXPECT_EQ(Camera::main(w_), cut);
    w_.step(fxtest::kFrame);
    EXPECT_EQ(w_.system<CameraSystem>().cameras().size(), 2u);
}

TEST_F(Cameras, RendererIsVisibleOnlyToCamerasThatShowItsLayer) {
    Camera* c = camera("Cam", {0, 0, -10}, {0, 0, 0});
    auto& box = w_.create_object("Box");
    box.add_component<MeshFilter>()->set_primitive("box");
    auto* r = box.add_component<MeshRenderer>();
    box.set_layer(8);
    EXPECT_TRUE(r->is_visible());
    // Beside the view, far off to the right.
    box.transform().set_position({100, 0, 0});
    EXPECT_FALSE(r->is_visible());
    // Partly inside counts.
    box.transform().set_position({0, 0, 0});
    box.transform().set_local_scale({300, 1, 1});
    // Centred at x = 150 and 300 wide, a unit box now reaches from 0 to 300. Its centre is far out
    // of view, so testing only the centre would wrongly hide it.
    box.transform().set_position({150, 0, 0});
    EXPECT_TRUE(r->is_visible());
    // Beyond the far plane.
    box.transform().set_local_scale({1, 1, 1});
    box.transform().set_position({0, 0, 2000});
    EXPECT_FALSE(r->is_visible());
    box.transform().set_position({0, 0, 0});
    // Clears bit 8 alone, the layer the box was put on, and leaves the other layers shown.
    c->culling_mask = ~(1 << 8);
    EXPECT_FALSE(r->is_visible());
    // All bits set shows every layer again, so the next check can fail only because the renderer
    // is disabled. The renderer is switched back on below for the same reason, before the camera
    // is disabled.
    c->culling_mask = -1;
    r->set_enabled(false);
    EXPECT_FALSE(r->is_visible());
    r->set_enabled(true);
    c->set_enabled(false);
    EXPECT_FALSE(r->is_visible());
}

TEST_F(FxContent, CameraFieldsLoadFromData) {
    ContentLibrary lib(root_);
    World w;
    ASSERT_EQ(load(w, lib, R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"orthographic": true, "orthographic_size": 3.5, "clear_flags": "solid_color",
                                      "background_color": "#102030", "depth": 2, "culling_mask": 5}}]}]})"),
              "");
    Camera* c = Camera::main(w);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->orthographic);
    EXPECT_FLOAT_EQ(c->orthographic_size, 3.5f);
    EXPECT_EQ(c->clear_flags, ClearFlags::SolidColor);
    // A mask of 5 is binary 101: layers 0 and 2 are drawn, layer 1 is not.
    EXPECT_TRUE(c->renders_layer(2));
    EXPECT_FALSE(c->renders_layer(1));
    std::string err = load(w, lib, R"({"objects": [{"name": "C", "components": [
        {"type": "Camera", "fields": {"clear_flags": "sky"}}]}]})");
    EXPECT_NE(err.find("/C: Camera.clear_flags: unknown value \"sky\" (skybox, solid_color, depth, nothing)"),
              std::string::npos)
        << err;
}

}  // namespace
