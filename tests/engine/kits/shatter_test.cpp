// The mesh explosion: an object's meshes break into pieces that fly apart,
// fall, land, shrink and go; the object is hidden and cannot break twice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/kits/shatter/explosion_piece.hpp"
#include "engine/kits/shatter/mesh_explosion.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace {

using namespace engine;
// Box meshes are built in a fresh World, broken through the free explode() or a MeshExplosion
// component, and then followed by stepping that world frame by frame. The count explode() returns
// is checked against the ExplosionPiece components found in the world, and their transforms, sizes
// and velocities tell how the burst went. Types are registered in SetUp, before a test adds its
// components. ShatterCount reuses the same fixture for a table of sizes and limits.
constexpr double kDt = 1.0 / 60;
constexpr Color kRust{0.7f, 0.2f, 0.1f, 1};

class Shatter : public ::testing::Test {
public:
    void SetUp() override { register_shatter_kit_types(); }

    // Rounding to the nearest whole frame keeps a quotient that lands just under an integer from
    // losing a step: run(1.1) is 66 steps and run(0.25) is 15.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) w.step(kDt);
    }

    // A box-shaped mesh with its own (tinted) material.
    GameObject& mesh_object(const std::string& name, Vec3 at, Vec3 size, Transform* parent = nullptr) {
        GameObject& g = w.create_object(name, parent);
        // This is the world setter, not set_local_position, so a part given a parent is still
        // placed in world coordinates.
        g.transform().set_position(at);
        auto* f = g.add_component<MeshFilter>();
        f->set_primitive("box");
        f->set_size(size);
        auto* r = g.add_component<MeshRenderer>();
        r->material().set_color(kRust);
        return g;
    }

    // The list is taken anew on each call. Pieces expire while the world steps, so a list from
    // before run() must not be used after it.
    std::vector<ExplosionPiece*> pieces() { return w.find_objects_of_type<ExplosionPiece>(); }

    Vec3 mean_position() {
        Vec3 sum{};
        auto all = pieces();
        for (auto* p : all) sum += p->transform().position();
        // With no pieces left this gives the zero vector instead of dividing by zero, so a test
        // that needs pieces to exist has to check for them separately.
        return all.empty() ? sum : sum / static_cast<float>(all.size());
    }

    // Distances are averaged as plain numbers. An even burst leaves the mean position where it
    // was, but this value still grows.
    float mean_distance_from(Vec3 c) {
        float sum = 0;
        auto all = pieces();
        for (auto* p : all) sum += distance(p->transform().position(), c);
        return all.empty() ? 0 : sum / static_cast<float>(all.size());
    }

    World w;
};

TEST_F(Shatter, PiecesCoverTheHiddenMeshAndWearItsMaterial) {
    GameObject& car = mesh_object("Car", {3, 5, -2}, {2, 1, 4});
    // The layer and the 30 degree turn give the pieces something to take over from the body; the
    // loop below looks for both.
    car.set_layer(9);
    car.transform().set_euler_angles({0, 30, 0});
    auto* renderer = car.get_component<MeshRenderer>();

    const int n = explode(car, ExplosionSettings{});
    ASSERT_GT(n, 1);
    EXPECT_LE(n, ExplosionSettings{}.max_pieces);
    ASSERT_EQ(static_cast<int>(pieces().size()), n);

    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(car.active_self());  // only hidden: its behaviours carry on

    float volume = 0;
    for (auto* p : pieces()) {
        const Transform& t = p->transform();
        EXPECT_EQ(t.parent(), nullptr);  // pieces must outlive the body the game destroys
        EXPECT_EQ(p->game_object().layer(), 9);
        // Inside the car, in the car's own (rotated) space.
        Vec3 local = car.transform().inverse_transform_point(t.position());
        // The bounds are half the mesh size of 2 x 1 x 4. The size is set on the mesh filter and
        // not as a transform scale, so local coordinates are still in metres. It is the centre of
        // the piece that is tested.
        EXPECT_LE(std::fabs(local.x), 1.0f + 1e-3f);
        EXPECT_LE(std::fabs(local.y), 0.5f + 1e-3f);
        EXPECT_LE(std::fabs(local.z), 2.0f + 1e-3f);
        // Lined up with the car, not with the world.
        EXPECT_LT(angle_between(t.rotation(), car.transform().rotation()), 0.5f);
        // A piece has no parent, so its local scale is its real size and the product of the sides
        // is its volume. If each side were the smallest 75 %, the pieces would still fill about
        // 0.42 of the 8 m^3, just above the 0.4 asked for below.
        Vec3 s = t.local_scale();
        volume += s.x * s.y * s.z;
        const MaterialDesc* m = p->game_object().get_component<MeshRenderer>()->drawn_material(0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->color, kRust);
    }
    // Pieces are 75-100 % of a cell on each side: most of the 8 m^3 is there.
    EXPECT_GT(volume, 8.0f * 0.4f);
    EXPECT_LE(volume, 8.0f + 1e-3f);
}

TEST_F(Shatter, PiecesFlyApartFallAndGoAfterTheirLifetimeEvenWhenTheBodyIsDestroyed) {
    GameObject& body = mesh_object("Soldier", {0, 10, 0}, {1, 2, 1});
    const Vec3 centre{0, 10, 0};
    // Counted with the body present and before the pieces exist, which is why the final count is
    // expected to be one lower.
    const std::size_t objects_before = w.object_count();
    ExplosionSettings s;
    s.piece_lifetime = 2.0f;
    // Shrinking takes up the end of the lifetime: with 2 s to live and 0.5 s to shrink, it starts
    // at 1.5 s. The runs below stop at 1.3 s and 1.8 s to look at both sides of that moment.
    s.shrink_time = 0.5f;
    const int n = explode(body, s);
    ASSERT_GT(n, 1);
    destroy(body, 0.1);  // what the game does with a dead soldier

    const float spread0 = mean_distance_from(centre);
    run(0.5);
    EXPECT_EQ(static_cast<int>(pieces().size()), n);
    EXPECT_GT(mean_distance_from(centre), spread0 + 1.0f);  // flung outward

    run(0.8);  // 1.3 s: past the top of the arc and falling
    EXPECT_LT(mean_position().y, centre.y - 2.0f);
    for (auto* p : pieces()) EXPECT_EQ(p->transform().local_scale(), p->size);  // not shrinking yet

    run(0.5);  // 1.8 s: in the last half second
    ASSERT_FALSE(pieces().empty());
    for (auto* p : pieces()) {
        // At 1.8 s a piece is 0.3 s into its 0.5 s of shrinking. An even shrink would leave 40 %
        // of its size, so 60 % allows some slack while still proving that it has begun.
        EXPECT_LT(p->transform().local_scale().x, p->size.x * 0.6f);
        EXPECT_GT(p->transform().local_scale().x, 0.0f);
    }

    // This brings the total to 2.05 s, three frames past the lifetime, which leaves time for the
    // expired pieces to be freed.
    run(0.25);
    EXPECT_TRUE(pieces().empty());
    EXPECT_EQ(w.object_count(), objects_before - 1);  // pieces and the body are all freed
}

TEST_F(Shatter, ExplodingTwiceDoesNothingMoreUntilTheMeshIsShownAgain) {
    GameObject& drone = mesh_object("Drone", {0, 4, 0}, {1, 0.5f, 1});
    auto* ex = drone.add_component<MeshExplosion>();
    ex->piece_lifetime = 1.0f;

    // Through the registered operation, as scene events call it.
    EXPECT_EQ(send_message(drone, "Explode"), 1);
    const int first = ex->pieces_spawned();
    ASSERT_GT(first, 0);

    // A refused explosion returns 0 but leaves pieces_spawned() at the count of the one that
    // worked.
    EXPECT_EQ(ex->explode(), 0);
    EXPECT_EQ(explode(drone), 0);  // the free function uses the component too
    EXPECT_EQ(ex->pieces_spawned(), first);
    EXPECT_EQ(static_cast<int>(pieces().size()), first);

    run(1.1);
    ASSERT_TRUE(pieces().empty());
    // Showing the renderer again is all it takes to make the object breakable; the component needs
    // no reset of its own.
    drone.get_component<MeshRenderer>()->set_enabled(true);  // a pooled body back in play
    // The same mesh and settings give the same number of pieces, however the pieces are thrown.
    EXPECT_EQ(explode(drone), first);
}

TEST_F(Shatter, TheComponentsSettingsShapeTheExplosion) {
    GameObject& g = mesh_object("Crate", {0, 3, 0}, {1, 1, 1});
    auto* ex = g.add_component<MeshExplosion>();
    ex->piece_size = 0.25f;
    // A 1 m cube cut at 0.25 m gives 4 cells a side, 64 in total. The limit lies above that, so
    // the cells keep the size asked for.
    ex->max_pieces = 100;
    ex->piece_lifetime = 0.5f;
    EXPECT_EQ(explode(g), 64);  // 4 x 4 x 4 cells
    for (auto* p : pieces()) EXPECT_FLOAT_EQ(p->lifetime, 0.5f);
}

struct CountCase {
    const char* name;
    // Creates the object inside the running test's world and returns a reference to it; the world
    // keeps ownership. Nothing is built while the table of cases is being set up.
    std::function<GameObject&(Shatter&, World&)> build;
    float piece_size;
    int max_pieces;
    // Both bounds are inclusive, so equal values demand an exact count.
    int at_least, at_most;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// Shatter already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ShatterCount : public Shatter, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ShatterCount, PieceCountStaysWithinTheLimit) {
    const CountCase& c = GetParam();
    GameObject& g = c.build(*this, w);
    ExplosionSettings s;
    s.piece_size = c.piece_size;
    s.max_pieces = c.max_pieces;
    const int n = explode(g, s);
    EXPECT_GE(n, c.at_least);
    EXPECT_LE(n, c.at_most);
    EXPECT_EQ(static_cast<int>(pieces().size()), n);
    // Hiding does not depend on getting a piece. With 40 parts and 12 pieces at least 28 parts
    // yield none, and with a limit of 0 there are none at all, yet the renderers must be off.
    for (auto* r : g.get_components_in_children<MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
    for (auto* p : pieces()) {
        Vec3 sz = p->transform().local_scale();
        EXPECT_GT(std::min({sz.x, sz.y, sz.z}), 0.03f);  // flat meshes still give visible slabs
    }
}

// The big wall would need 200 x 100 x 10 = 200,000 cells at 0.1 m against a limit of 24. The 40 m
// cube asks for far more pieces than kMaxExplosionPieces, which must win over the 100,000
// requested. The flat sign has a height of 0 and fits 4 x 4 cells of 0.5 m in one layer, 16 pieces
// at full size.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShatterCount,
    ::testing::Values(
        // Tiny pieces asked of a big wall: cells grow until it fits, using most of the budget.
        CountCase{"BigWallGrowsItsCells",
                  [](Shatter& t, World&) -> GameObject& { return t.mesh_object("Wall", {}, {20, 10, 1}); }, 0.1f,
                  24, 10, 24},
        CountCase{"LimitIsCappedWhateverIsAsked",
                  [](Shatter& t, World&) -> GameObject& { return t.mesh_object("Wall", {}, {40, 40, 40}); }, 0.05f,
                  100000, 100, kMaxExplosionPieces},
        CountCase{"MoreRenderersThanPiecesKeepsTheLimit",
                  [](Shatter& t, World& w) -> GameObject& {
                      GameObject& root = w.create_object("Robot");
                      // Integer division lays the parts out in 5 rows of 8, so part 39 sits at
                      // column 7, row 4. Each part is as big as one 0.5 m cell, so one piece per
                      // part would already make 40 and the limit of 12 has to be met exactly.
                      for (int i = 0; i < 40; ++i)
                          t.mesh_object("Part" + std::to_string(i), {float(i % 8), float(i / 8), 0},
                                        {0.5f, 0.5f, 0.5f}, &root.transform());
                      return root;
                  },
                  0.5f, 12, 12, 12},
        CountCase{"ZeroPiecesOnlyHides",
                  [](Shatter& t, World&) -> GameObject& { return t.mesh_object("Bin", {}, {1, 1, 1}); }, 0.5f, 0,
                  0, 0},
        CountCase{"FlatMeshBreaksIntoSlabs",
                  [](Shatter& t, World&) -> GameObject& { return t.mesh_object("Sign", {}, {2, 0, 2}); }, 0.5f,
                  24, 4, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shatter, NothingVisibleMeansNothingBreaks) {
    GameObject& parked = mesh_object("Parked", {}, {1, 1, 1});
    parked.set_active(false);
    GameObject& bare = w.create_object("Bare");
    bare.add_component<MeshRenderer>();  // no mesh to break
    GameObject& parent = w.create_object("Holder");
    GameObject& hidden_child = mesh_object("HiddenChild", {}, {1, 1, 1}, &parent.transform());
    // The holder itself stays active, so this checks that the state of the child counts and not
    // just that of the object passed to explode().
    hidden_child.set_active(false);

    EXPECT_EQ(explode(parked), 0);
    EXPECT_EQ(explode(bare), 0);
    EXPECT_EQ(explode(parent), 0);
    EXPECT_TRUE(pieces().empty());
    // Finding nothing to break leaves the renderer alone, unlike a limit of 0 pieces, which still
    // hides the mesh.
    EXPECT_TRUE(bare.get_component<MeshRenderer>()->enabled());
}

TEST_F(Shatter, PiecesLandOnTheGroundNotOnTheBodysOwnCollider) {
    GameObject& ground = w.create_object("Ground");
    // The box is 1 m high and centred half a metre down, which puts its top at y = 0.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>()->size = {60, 1, 60};
    GameObject& car = mesh_object("Car", {0, 0.75f, 0}, {2, 1.5f, 4});
    // The chassis collider under the car's middle stays on (the car is only
    // hidden) and lies right below where the pieces start.
    GameObject& chassis = w.create_object("Chassis", &car.transform());
    chassis.transform().set_local_position({0, -0.5f, 0});
    // The chassis centre ends up at y = 0.25, so the box fills 0 to 0.5. A piece stopped by it
    // would rest with its centre above 0.5, which the upper bound below rules out.
    chassis.add_component<BoxCollider>()->size = {2, 0.5f, 4};
    w.step(kDt);  // let physics take in the colliders

    ExplosionSettings s;
    s.piece_lifetime = 4.0f;
    ASSERT_GT(explode(car, s), 0);
    run(2.5);
    ASSERT_FALSE(pieces().empty());
    for (auto* p : pieces()) {
        EXPECT_GE(p->transform().position().y, -1e-3f);
        EXPECT_LT(p->transform().position().y, 0.5f);  // down past the chassis top, on the ground
        EXPECT_NEAR(p->velocity.y, 0.0f, 1e-4f);           // resting, not hopping
    }
}

TEST_F(Shatter, PiecesKeepTheBodysVelocity) {
    GameObject& car = mesh_object("Car", {0, 5, 0}, {2, 1, 4});
    auto* rb = car.add_component<RigidBody>();
    // Without gravity the step below leaves the car's velocity purely sideways.
    rb->use_gravity = false;
    rb->set_velocity({20, 0, 0});
    w.step(kDt);

    ExplosionSettings with;
    const int n = explode(car, with);
    ASSERT_GT(n, 0);
    float mean_vx = 0;
    // The outward kicks point in different directions and largely cancel in the mean, leaving the
    // 20 m/s shared with the body. The tolerance of 3 covers what does not cancel.
    for (auto* p : pieces()) mean_vx += p->velocity.x / static_cast<float>(n);
    EXPECT_NEAR(mean_vx, 20.0f, 3.0f);
}

TEST_F(Shatter, WithoutGravityPiecesOnlyDriftOutward) {
    GameObject& g = mesh_object("Balloon", {0, 5, 0}, {1, 1, 1});
    ExplosionSettings s;
    s.use_gravity = false;
    // Gravity and the upward push would both shift the mean height, so both are off before it is
    // compared with the start.
    s.upward_bias = 0;
    ASSERT_GT(explode(g, s), 0);
    run(1.0);
    EXPECT_NEAR(mean_position().y, 5.0f, 1.5f);
    EXPECT_GT(mean_distance_from({0, 5, 0}), 2.0f);
}

TEST_F(Shatter, DeactivatingInsteadOfHidingSwitchesTheObjectOff) {
    GameObject& g = mesh_object("Statue", {}, {1, 3, 1});
    ExplosionSettings s;
    s.deactivate_object = true;
    ASSERT_GT(explode(g, s), 0);
    EXPECT_FALSE(g.active_self());
    // Switching the object off replaces hiding the mesh, so activating it again is enough to make
    // it visible.
    EXPECT_TRUE(g.get_component<MeshRenderer>()->enabled());
    EXPECT_EQ(explode(g, s), 0);
}

TEST_F(Shatter, PausedGameFreezesThePieces) {
    GameObject& g = mesh_object("Crate", {0, 5, 0}, {1, 1, 1});
    ASSERT_GT(explode(g, ExplosionSettings{}), 0);
    w.set_time_scale(0);
    const Vec3 before = mean_position();
    run(5);
    // The comparison can be exact because 300 frames pass with no scaled time for the pieces to
    // move in.
    EXPECT_EQ(mean_position(), before);
    EXPECT_FALSE(pieces().empty());
}

TEST_F(Shatter, PhysicsPiecesFallOnRealScenery) {
    GameObject& ground = w.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>()->size = {60, 1, 60};
    GameObject& crate = mesh_object("Crate", {0, 3, 0}, {1, 1, 1});

    ExplosionSettings s;
    s.piece_colliders = true;
    s.piece_lifetime = 4.0f;
    const int n = explode(crate, s);
    ASSERT_GT(n, 0);
    for (auto* p : pieces()) {
        // The rigid body moves these pieces, so their own flight must be off or two movers would
        // set the same transform.
        EXPECT_FALSE(p->moves_itself);
        EXPECT_NE(p->game_object().get_component<RigidBody>(), nullptr);
        EXPECT_NE(p->game_object().get_component<BoxCollider>(), nullptr);
    }
    run(3.0);
    // The lifetime of 4 s outlasts the 3 s run, so the full count must still be there.
    ASSERT_EQ(static_cast<int>(pieces().size()), n);
    for (auto* p : pieces()) {
        EXPECT_GT(p->transform().position().y, -0.2f);  // on the ground, not through it
        // The crate spans 2.5 to 3.5 m, so a piece below 2 m has fallen from where it started.
        EXPECT_LT(p->transform().position().y, 2.0f);
    }
}

}  // namespace
