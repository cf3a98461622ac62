// The third-person shooter kit's walker and camera: the character walks
// along its heading at its speed, the look axis turns it, it jumps only from
// the ground and stops dead when switched off; it tells its state machine
// how fast it goes. The camera trails the first active of its targets, cuts
// to a new one at once and stays out of walls. Fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animation_asset_loader.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shooter/shooter_types.hpp"
#include "engine/kits/shooter/third_person_camera.hpp"
#include "engine/kits/shooter/third_person_controller.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/registered_fields.hpp"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Heading in degrees, right (clockwise seen from above) positive.
float heading(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

GameObject& make_walker(World& w, const std::string& name, Vec3 at, float yaw = 0) {
    GameObject& g = w.create_object(name);
    g.transform().set_position(at);
    g.transform().set_euler_angles({0, yaw, 0});
    auto* capsule = g.add_component<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    g.add_component<RigidBody>()->mass = 70;
    g.add_component<ThirdPersonController>();
    return g;
}

// Flat ground and one walker standing on it, origin at its feet.
struct WalkRig {
    World w;
    GameObject* robot = nullptr;
    ThirdPersonController* motor = nullptr;
    RigidBody* body = nullptr;

    explicit WalkRig(float yaw = 0, Vec3 at = {0, 0.02f, 0}) {
        register_shooter_kit_types();
        GameObject& ground = w.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>()->size = {200, 1, 200};
        robot = &make_walker(w, "Robot", at, yaw);
        motor = robot->get_component<ThirdPersonController>();
        body = robot->get_component<RigidBody>();
        run(0.5);
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) w.step(kFrame);
    }
    void axis(const char* name, float v) { w.input().set_axis(name, v); }
    void button(const char* name, bool down) { w.input().set_button(name, down); }
    [[nodiscard]] Vec3 pos() const { return robot->transform().position(); }
};

// ------------------------------------------------------------ walking

TEST(ThirdPersonController, StandsOnTheGroundUprightAndStill) {
    WalkRig rig;
    EXPECT_TRUE(rig.motor->grounded);
    EXPECT_NEAR(rig.pos().y, 0.0f, 0.05f);
    EXPECT_NEAR(rig.motor->speed, 0.0f, 1e-3f);
    // The motor froze the body's rotation.
    EXPECT_EQ(rig.body->constraints & kFreezeRotation, kFreezeRotation);
}

TEST(ThirdPersonController, WalksAlongItsHeadingAtMoveSpeed) {
    struct Case {
        float yaw;
        const char* axis;
        Vec3 way;  // unit direction of travel on the ground
    };
    // Facing +x (heading 90): forward is +x, right is -z.
    const Case cases[] = {{0, "Vertical", {0, 0, 1}},
                          {90, "Vertical", {1, 0, 0}},
                          {90, "Horizontal", {0, 0, -1}},
                          {-135, "Vertical", {-0.7071f, 0, -0.7071f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " at heading " + std::to_string(c.yaw));
        WalkRig rig(c.yaw);
        const Vec3 start = rig.pos();
        rig.axis(c.axis, 1);
        rig.run(0.5);  // up to speed at once; give it a moment anyway
        // Ground friction made up for: the speed is the one asked for.
        EXPECT_NEAR(rig.motor->speed, rig.motor->move_speed, 0.02f);
        const Vec3 mid = rig.pos();
        rig.run(2);
        const Vec3 travel = rig.pos() - mid;
        // 2 s at 6 m/s along the way it faces (or to its right), and nowhere else.
        EXPECT_NEAR(dot(travel, c.way), 12.0f, 0.05f);
        EXPECT_NEAR(flat_distance(travel, c.way * dot(travel, c.way)), 0.0f, 0.05f);
        EXPECT_NEAR(rig.pos().y, start.y, 0.05f);
        EXPECT_NEAR(signed_degrees(heading(rig.robot->transform()) - c.yaw), 0.0f, 0.1f);
        EXPECT_TRUE(rig.motor->grounded);
    }
}

TEST(ThirdPersonController, DiagonalsAreNoFasterAndMoveSpeedIsReadEveryStep) {
    WalkRig rig;
    rig.axis("Vertical", 1);
    rig.axis("Horizontal", 1);
    rig.run(1);
    EXPECT_NEAR(rig.motor->speed, 6.0f, 0.15f);
    rig.motor->move_speed = 3;
    rig.run(0.2);
    EXPECT_NEAR(rig.motor->speed, 3.0f, 0.1f);
    // Letting go stops it where it is.
    rig.axis("Vertical", 0);
    rig.axis("Horizontal", 0);
    rig.run(0.1);
    const Vec3 stopped = rig.pos();
    rig.run(1);
    EXPECT_LT(flat_distance(rig.pos(), stopped), 0.02f);
    EXPECT_NEAR(rig.motor->speed, 0.0f, 0.02f);
}

TEST(ThirdPersonController, AWallStopsItWithoutWindingItUp) {
    WalkRig rig;
    GameObject& wall = rig.w.create_object("Wall");
    wall.transform().set_position({0, 2, 3});
    wall.add_component<BoxCollider>()->size = {20, 4, 0.5f};
    rig.axis("Vertical", 1);
    rig.run(2);
    // Against the wall's face, 2.75 m ahead, less the capsule's radius.
    EXPECT_NEAR(rig.pos().z, 2.35f, 0.05f);
    EXPECT_LT(rig.motor->speed, 0.6f);
    // Backing off, it walks at its own speed again at once.
    rig.axis("Vertical", -1);
    rig.run(0.2);
    EXPECT_NEAR(rig.motor->speed, 6.0f, 0.05f);
    rig.axis("Vertical", 0);
    rig.run(0.1);
    const Vec3 stopped = rig.pos();
    rig.run(0.5);
    EXPECT_LT(flat_distance(rig.pos(), stopped), 0.01f);
}

TEST(ThirdPersonController, TheLookAxisTurnsTheHeadingAtTurnSpeed) {
    WalkRig rig;
    rig.axis("Mouse X", 0.5f);
    rig.run(1);
    // 0.5 x 120 degrees a second for a second.
    EXPECT_NEAR(heading(rig.robot->transform()), 60.0f, 2.5f);
    rig.axis("Mouse X", -1);
    rig.run(1);
    EXPECT_NEAR(heading(rig.robot->transform()), -60.0f, 5.0f);
    // Upright all the while, and it walks the new way.
    EXPECT_GT(rig.robot->transform().up().y, 0.9999f);
    rig.axis("Mouse X", 0);
    const float h = heading(rig.robot->transform());
    rig.run(kFrame);
    const Vec3 start = rig.pos();
    rig.axis("Vertical", 1);
    rig.run(1);
    const Vec3 travel = rig.pos() - start;
    EXPECT_NEAR(std::atan2(travel.x, travel.z) * kRad2Deg, h, 1.0f);
}

TEST(ThirdPersonController, JumpsFromTheGroundOnceAPress) {
    WalkRig rig;
    rig.button("Jump", true);
    float top = 0;
    int takeoffs = 0;
    bool was_up = false;
    // Held for three seconds: one jump, not a jump at every landing.
    for (int i = 0; i < 180; ++i) {
        rig.run(kFrame);
        top = std::max(top, rig.pos().y);
        const bool up = rig.body->velocity().y > 1;
        if (up && !was_up) ++takeoffs;
        was_up = up;
    }
    EXPECT_EQ(takeoffs, 1);
    // v^2 / 2g with v = 6 m/s.
    EXPECT_NEAR(top, 6.0f * 6.0f / (2 * 9.81f), 0.15f);
    EXPECT_TRUE(rig.motor->grounded);
    rig.button("Jump", false);
    rig.run(kFrame);
    // A fresh press jumps again.
    rig.button("Jump", true);
    rig.run(0.1);
    EXPECT_GT(rig.body->velocity().y, 3.0f);
    EXPECT_FALSE(rig.motor->grounded);
}

TEST(ThirdPersonController, DoesNotJumpInTheAir) {
    WalkRig rig(0, {0, 6, 0});  // dropped from 6 m: still falling after the rig's half second
    ASSERT_FALSE(rig.motor->grounded);
    ASSERT_LT(rig.body->velocity().y, -1.0f);
    float fastest_up = -100;
    for (int press = 0; press < 6; ++press) {
        rig.button("Jump", true);
        rig.run(2 * kFrame);
        fastest_up = std::max(fastest_up, rig.body->velocity().y);
        rig.button("Jump", false);
        rig.run(2 * kFrame);
        if (rig.motor->grounded) break;
    }
    EXPECT_LT(fastest_up, 0.0f);
    // A press in the air is not kept for the landing.
    rig.run(1.5);
    EXPECT_TRUE(rig.motor->grounded);
    EXPECT_NEAR(rig.body->velocity().y, 0.0f, 0.1f);
}

TEST(ThirdPersonController, StopsDeadWhenDisabledDeactivatedOrHeld) {
    enum class How { Disable, Deactivate, CannotMove };
    for (How how : {How::Disable, How::Deactivate, How::CannotMove}) {
        SCOPED_TRACE(static_cast<int>(how));
        WalkRig rig;
        rig.axis("Vertical", 1);
        rig.axis("Mouse X", 1);
        rig.run(1);
        ASSERT_GT(rig.motor->speed, 5.0f);
        const float h = heading(rig.robot->transform());
        switch (how) {
            case How::Disable: rig.motor->set_enabled(false); break;
            case How::Deactivate: rig.robot->set_active(false); break;
            case How::CannotMove: rig.motor->can_move = false; break;
        }
        rig.run(0.1);
        if (how == How::Deactivate) {
            // Back on with the stick let go: what it was doing is not kept.
            rig.axis("Vertical", 0);
            rig.axis("Mouse X", 0);
            rig.robot->set_active(true);
        }
        rig.run(0.1);
        const Vec3 stopped = rig.pos();
        rig.run(1);
        EXPECT_LT(flat_distance(rig.pos(), stopped), 0.02f);
        EXPECT_NEAR(signed_degrees(heading(rig.robot->transform()) - h), 0.0f, 1.0f);
        EXPECT_LT(std::hypot(rig.body->velocity().x, rig.body->velocity().z), 0.02f);
        // No jumping either while held.
        if (how == How::CannotMove) {
            rig.button("Jump", true);
            rig.run(0.2);
            EXPECT_LT(rig.body->velocity().y, 0.5f);
        }
    }
}

TEST(ThirdPersonController, WithoutABodyItWarnsOnceAndDoesNothing) {
    register_shooter_kit_types();
    World w;
    GameObject& g = w.create_object("Ghost");
    g.add_component<ThirdPersonController>();
    w.input().set_axis("Vertical", 1);
    for (int i = 0; i < 30; ++i) w.step(kFrame);
    int warnings = 0;
    for (const LogLine& l : w.log().lines())
        if (l.level == LogLevel::Warning && l.text.find("ThirdPersonController") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(g.transform().position(), Vec3{});
}

// ------------------------------------------------------------ animator

std::shared_ptr<const AnimatorController> controller(const std::string& json) {
    std::string err;
    auto a = parse_animation_asset("Walker", "Walker.json", json, {}, err);
    EXPECT_EQ(err, "");
    return std::dynamic_pointer_cast<const AnimatorController>(a);
}

TEST(ThirdPersonController, TellsItsAnimatorItsSpeedAndWhetherItIsGrounded) {
    WalkRig rig;
    GameObject& model = rig.w.create_object("Model", &rig.robot->transform());
    auto* anim = model.add_component<Animator>();
    anim->set_controller(AssetRef<AnimatorController>(controller(
        R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Grounded", "type": "bool"}],
            "layers": [{"states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]}]})")));
    // Found below the character when it is enabled (or given in `animator`).
    rig.motor->set_enabled(false);
    rig.motor->set_enabled(true);
    rig.axis("Vertical", 0.5f);
    rig.run(0.5);
    EXPECT_NEAR(anim->get_float("Speed"), 3.0f, 0.1f);
    EXPECT_TRUE(anim->get_bool("Grounded"));
    rig.button("Jump", true);
    rig.run(0.2);
    EXPECT_FALSE(anim->get_bool("Grounded"));

    // A state machine without those parameters is left alone, and nothing
    // is logged about it.
    GameObject& other = rig.w.create_object("Other", &rig.robot->transform());
    auto* plain = other.add_component<Animator>();
    plain->set_controller(AssetRef<AnimatorController>(controller(
        R"({"parameters": [{"name": "Speed", "type": "int"}],
            "layers": [{"states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]}]})")));
    rig.motor->animator = plain;
    rig.w.log().clear();
    rig.run(0.5);
    EXPECT_EQ(plain->get_integer("Speed"), 0);
    EXPECT_TRUE(rig.w.log().lines().empty());
}

// ------------------------------------------------------------ camera

struct CameraRig : WalkRig {
    GameObject* other = nullptr;  // a second form, switched off
    GameObject* cam_obj = nullptr;
    ThirdPersonCamera* cam = nullptr;
    CameraRig() {
        other = &make_walker(w, "Jet", {30, 0.02f, 10}, 90);
        other->set_active(false);
        cam_obj = &w.create_object("Camera");
        cam = cam_obj->add_component<ThirdPersonCamera>();
        cam->targets = {&other->transform(), &robot->transform()};
        run(kFrame);
    }
    // Where the camera is, in the frame of `g` (z ahead of it).
    [[nodiscard]] Vec3 camera_in(const GameObject& g) const {
        return g.transform().inverse_transform_point(cam_obj->transform().position());
    }
    [[nodiscard]] float looking_at(const GameObject& g) const {
        const Vec3 look = g.transform().position() + Vec3{0, cam->look_height, 0};
        return dot(cam_obj->transform().forward(), (look - cam_obj->transform().position()).normalized());
    }
};

TEST(ThirdPersonCamera, FollowsTheFirstActiveTargetFromBehindAndAbove) {
    CameraRig rig;
    EXPECT_EQ(rig.cam->followed(), &rig.robot->transform());
    Vec3 local = rig.camera_in(*rig.robot);
    EXPECT_NEAR(local.z, -6.0f, 0.01f);
    EXPECT_NEAR(local.y, 2.5f, 0.01f);
    EXPECT_NEAR(local.x, 0.0f, 0.01f);
    EXPECT_GT(rig.looking_at(*rig.robot), 0.9999f);

    // Walking and turning: it trails, catching up with the heading.
    rig.axis("Vertical", 1);
    rig.axis("Mouse X", 0.5f);
    rig.run(1);
    local = rig.camera_in(*rig.robot);
    EXPECT_LT(local.z, -4.0f);
    EXPECT_GT(local.x, 0.3f);  // it swings round late: out to the right of the new heading
    EXPECT_GT(rig.looking_at(*rig.robot), 0.999f);
    rig.axis("Mouse X", 0);
    rig.axis("Vertical", 0);
    rig.run(2);
    local = rig.camera_in(*rig.robot);
    EXPECT_NEAR(local.z, -6.0f, 0.05f);
    EXPECT_NEAR(local.x, 0.0f, 0.05f);
}

TEST(ThirdPersonCamera, CutsToTheNewFormAtOnceAndStaysPutWithNone) {
    CameraRig rig;
    rig.run(0.5);
    // The form switch: the robot goes, the jet comes.
    rig.robot->set_active(false);
    rig.other->set_active(true);
    rig.run(kFrame);
    EXPECT_EQ(rig.cam->followed(), &rig.other->transform());
    Vec3 local = rig.camera_in(*rig.other);
    EXPECT_NEAR(local.z, -6.0f, 0.01f);
    EXPECT_NEAR(local.x, 0.0f, 0.01f);
    EXPECT_NEAR(local.y, 2.5f, 0.01f);
    EXPECT_GT(rig.looking_at(*rig.other), 0.9999f);

    // The first listed wins when both are on.
    rig.robot->set_active(true);
    rig.run(kFrame);
    EXPECT_EQ(rig.cam->followed(), &rig.other->transform());

    // Neither on: it stays where it was.
    rig.robot->set_active(false);
    rig.other->set_active(false);
    const Vec3 was = rig.cam_obj->transform().position();
    rig.run(0.5);
    EXPECT_EQ(rig.cam->followed(), nullptr);
    EXPECT_EQ(rig.cam_obj->transform().position(), was);

    // Back on after a while away: a cut, not a swoop.
    rig.robot->transform().set_position({-40, 0.02f, -40});
    rig.robot->set_active(true);
    rig.run(kFrame);
    local = rig.camera_in(*rig.robot);
    EXPECT_NEAR(local.z, -6.0f, 0.05f);
    EXPECT_NEAR(local.x, 0.0f, 0.05f);
}

TEST(ThirdPersonCamera, SnapPutsItInPlaceAtOnce) {
    CameraRig rig;
    rig.cam_obj->transform().set_position({50, 50, 50});
    rig.cam->snap();
    const Vec3 local = rig.camera_in(*rig.robot);
    EXPECT_NEAR(local.z, -6.0f, 0.01f);
    EXPECT_NEAR(local.y, 2.5f, 0.01f);
}

TEST(ThirdPersonCamera, ComesInFrontOfAWallBehindTheTarget) {
    CameraRig rig;
    GameObject& wall = rig.w.create_object("Wall");
    wall.transform().set_position(rig.pos() + Vec3{0, 2, -3});
    wall.add_component<BoxCollider>()->size = {20, 6, 0.5f};
    rig.run(0.5);
    const Vec3 local = rig.camera_in(*rig.robot);
    // The wall's near face is 2.75 m behind the robot; the robot's own
    // capsule, which the line starts in, does not count.
    EXPECT_GT(local.z, -2.75f);
    EXPECT_LT(local.z, -1.5f);

    rig.cam->avoid_walls = false;
    rig.run(1);
    EXPECT_NEAR(rig.camera_in(*rig.robot).z, -6.0f, 0.3f);
}

// ------------------------------------------------------------ registration

TEST(ThirdPersonKitTypes, TheDesignerFieldsAreRegistered) {
    register_shooter_kit_types();
    test::expect_registered({
        {"ThirdPersonController", "move_speed"},      {"ThirdPersonController", "turn_speed"},
        {"ThirdPersonController", "jump_speed"},      {"ThirdPersonController", "horizontal_axis"},
        {"ThirdPersonController", "vertical_axis"},   {"ThirdPersonController", "look_axis"},
        {"ThirdPersonController", "jump_button"},     {"ThirdPersonController", "can_move"},
        {"ThirdPersonController", "ground_mask"},     {"ThirdPersonController", "ground_check_distance"},
        {"ThirdPersonController", "speed"},           {"ThirdPersonController", "grounded"},
        {"ThirdPersonCamera", "targets"},             {"ThirdPersonCamera", "distance"},
        {"ThirdPersonCamera", "height"},              {"ThirdPersonCamera", "look_height"},
        {"ThirdPersonCamera", "position_damping"},    {"ThirdPersonCamera", "rotation_damping"},
        {"ThirdPersonCamera", "avoid_walls"},         {"ThirdPersonCamera", "followed"},
    });
}

}  // namespace
