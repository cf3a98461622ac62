// Rigid bodies: falling and landing with a contact callback, force modes,
// freeze flags, explosions, kinematic moves, and what a transform set by game
// code does to a body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/fx/mesh.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace phystest;

TEST(PhysicsBodies, FallingBodyLandsOnStaticBoxWithOneContactGivingItsSpeed) {
    setup();
    World w;
    GameObject& ground = box(w, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* ground_ears = ground.add_component<Recorder>();
    GameObject& ball = w.create_object("Ball");
    ball.transform().set_position({0, 5.5f, 0});
    ball.add_component<SphereCollider>();
    RigidBody& rb = body(ball);
    auto* ball_ears = ball.add_component<Recorder>();

    run_steps(w, 50);  // one second: it hits the ground after about 1.01 s
    EXPECT_EQ(ground_ears->contacts, 0);
    EXPECT_LT(ball.transform().position().y, 1.0f);
    run_steps(w, 100);

    // Dropped from 5 m: sqrt(2 g h) = 9.9 m/s at impact.
    ASSERT_EQ(ground_ears->contacts, 1);
    EXPECT_EQ(ground_ears->last.game_object, &ball);
    EXPECT_EQ(ground_ears->last.rigid_body, &rb);
    EXPECT_EQ(ground_ears->last.collider, ball.get_component<SphereCollider>());
    EXPECT_NEAR(ground_ears->last.relative_speed, 9.9f, 0.6f);
    EXPECT_NEAR(ground_ears->last.point.y, 0.0f, 0.15f);
    EXPECT_LT(ground_ears->last.normal.y, -0.9f);  // from the ball towards the ground: down

    ASSERT_EQ(ball_ears->contacts, 1);
    EXPECT_EQ(ball_ears->last.game_object, &ground);
    EXPECT_EQ(ball_ears->last.rigid_body, nullptr);
    EXPECT_NEAR(ball_ears->last.relative_speed, 9.9f, 0.6f);
    EXPECT_GT(ball_ears->last.normal.y, 0.9f);

    // Resting on the ground: the transform is written back, and the contact
    // does not flicker into new enters.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb.speed(), 0.0f, 0.05f);
    run_steps(w, 100);
    EXPECT_EQ(ground_ears->contacts, 1);
}

TEST(PhysicsBodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        const char* name;
        ForceMode mode;
        float expected_vx;  // mass 2, a push of 10 along x, one 0.02 s step
    };
    const Case cases[] = {
        {"force", ForceMode::Force, 10.0f / 2 * 0.02f},
        {"impulse", ForceMode::Impulse, 10.0f / 2},
        {"velocity change", ForceMode::VelocityChange, 10.0f},
        {"acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
    };
    setup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& g = box(w, "Crate", {});
        RigidBody& rb = body(g, 2, false);
        rb.add_force({10, 0, 0}, c.mode);
        run_steps(w, 1);
        EXPECT_NEAR(rb.velocity().x, c.expected_vx, 1e-3f);
        // A force lasts one step only.
        run_steps(w, 1);
        EXPECT_NEAR(rb.velocity().x, c.expected_vx, 1e-3f);
        EXPECT_GT(g.transform().position().x, 0.0f);
    }
}

TEST(PhysicsBodies, DragAndAngularDragSlowABodyAsDesignersTuneThem) {
    setup();
    World w;
    GameObject& g = w.create_object("Dragon");
    g.add_component<SphereCollider>();
    RigidBody& rb = body(g, 1, false);
    rb.drag = 1;          // the dragon in flight
    rb.angular_drag = 4;
    rb.set_velocity({2, 0, 0});
    rb.set_angular_velocity({0, 3, 0});
    run_steps(w, 50);
    // Each 0.02 s step divides by 1 + drag x 0.02.
    EXPECT_NEAR(rb.velocity().x, 2 * std::pow(1.02f, -50.0f), 0.01f);
    EXPECT_NEAR(rb.angular_velocity().y, 3 * std::pow(1.08f, -50.0f), 0.01f);
}

TEST(PhysicsBodies, FreezeFlagsHoldTheirAxes) {
    struct Case {
        const char* name;
        int constraints;
        std::function<void(RigidBody&)> push;
        std::function<void(const RigidBody&, const Transform&)> check;
    };
    const Case cases[] = {
        {"position y holds against gravity", kFreezePositionY, [](RigidBody& rb) { rb.set_velocity({3, 0, 0}); },
         [](const RigidBody&, const Transform& t) {
             EXPECT_FLOAT_EQ(t.position().y, 2.0f);
             EXPECT_NEAR(t.position().x, 3.0f, 0.1f);
         }},
        {"position x holds against an impulse and a velocity",
         kFreezePositionX,
         [](RigidBody& rb) {
             rb.add_force({5, 0, 5}, ForceMode::Impulse);
             rb.set_velocity(rb.velocity() + Vec3{4, 0, 0});
         },
         [](const RigidBody& rb, const Transform& t) {
             EXPECT_FLOAT_EQ(t.position().x, 0.0f);
             EXPECT_GT(t.position().z, 1.0f);
             EXPECT_FLOAT_EQ(rb.velocity().x, 0.0f);
         }},
        {"all rotation (112) holds against torque", kFreezeRotation,
         [](RigidBody& rb) { rb.add_torque({5, 5, 5}, ForceMode::Impulse); },
         [](const RigidBody& rb, const Transform& t) {
             EXPECT_EQ(rb.angular_velocity(), Vec3{});
             EXPECT_NEAR(angle_between(t.rotation(), Quat{}), 0.0f, 1e-3f);
         }},
        {"rotation x and z (80) leave y free", kFreezeRotationX | kFreezeRotationZ,
         [](RigidBody& rb) { rb.set_angular_velocity({2, 2, 2}); },
         [](const RigidBody& rb, const Transform& t) {
             EXPECT_FLOAT_EQ(rb.angular_velocity().x, 0.0f);
             EXPECT_FLOAT_EQ(rb.angular_velocity().z, 0.0f);
             EXPECT_GT(rb.angular_velocity().y, 1.5f);
             EXPECT_NEAR((t.rotation() * Vec3::up()).y, 1.0f, 1e-4f);  // still upright
         }},
    };
    setup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& g = box(w, "Crate", {0, 2, 0});
        RigidBody& rb = body(g);
        rb.angular_drag = 0;
        rb.constraints = c.constraints;
        c.push(rb);
        run_steps(w, 50);
        c.check(rb, g.transform());
    }
}

TEST(PhysicsBodies, ExplosionPushesBodiesWithinItsRadiusOnly) {
    setup();
    World w;
    const Vec3 centre{0, 0, 0};
    GameObject& near_crate = box(w, "Near", {2, 0, 0});
    GameObject& mid_crate = box(w, "Mid", {0, 0, -3.5f});
    GameObject& far_crate = box(w, "Far", {7, 0, 0});
    for (GameObject* g : {&near_crate, &mid_crate, &far_crate}) body(*g, 1, false);
    // Scenery in range has no body and is left alone.
    box(w, "Post", {0, 0, 2});
    run_steps(w, 1);

    // As the game's explosions do it: every collider in range, its body pushed.
    int pushed = 0;
    for (Collider* c : physics::overlap_sphere(w, centre, 5)) {
        if (RigidBody* rb = c->attached_rigid_body()) {
            rb->add_explosion_force(100, centre, 5, 0);
            ++pushed;
        }
    }
    EXPECT_EQ(pushed, 2);
    run_steps(w, 1);
    const Vec3 vn = near_crate.get_component<RigidBody>()->velocity();
    const Vec3 vm = mid_crate.get_component<RigidBody>()->velocity();
    EXPECT_GT(vn.x, 0.1f);
    EXPECT_NEAR(vn.y, 0.0f, 1e-4f);
    EXPECT_LT(vm.z, -0.1f);
    // Linear fall-off: the nearer crate (1.5 m to its face) moves faster than
    // the one 3 m off.
    EXPECT_GT(vn.length(), vm.length());
    EXPECT_EQ(far_crate.get_component<RigidBody>()->velocity(), Vec3{});

    // Called directly on a body beyond the radius: nothing.
    far_crate.get_component<RigidBody>()->add_explosion_force(100, centre, 5);
    run_steps(w, 1);
    EXPECT_EQ(far_crate.get_component<RigidBody>()->velocity(), Vec3{});
}

TEST(PhysicsBodies, ExplosionUpwardModifierLiftsWhatItPushes) {
    setup();
    World w;
    GameObject& g = box(w, "Crate", {3, 0, 0});
    RigidBody& rb = body(g, 1, false);
    run_steps(w, 1);
    rb.add_explosion_force(100, {0, 0, 0}, 10, 3, ForceMode::Impulse);
    EXPECT_GT(rb.velocity().x, 0.0f);
    EXPECT_GT(rb.velocity().y, 0.5f * rb.velocity().x);
}

TEST(PhysicsBodies, KinematicBodyMovedByMovePositionPushesADynamicOne) {
    setup();
    World w;
    GameObject& ground = box(w, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    (void)ground;
    GameObject& pusher = box(w, "Pusher", {-2, 0.5f, 0});
    RigidBody& kin = body(pusher);
    kin.is_kinematic = true;
    GameObject& crate = box(w, "Crate", {0, 0.5f, 0});
    body(crate);
    run_steps(w, 5);
    for (int i = 0; i < 60; ++i) {
        kin.move_position(pusher.transform().position() + Vec3{0.05f, 0, 0});
        // A query's sync in between must not lose the move.
        if (i % 2) w.system<Physics>().sync_transforms();
        run_steps(w, 1);
    }
    // The pusher travelled 3 m, its transform following the moves; the crate
    // was shoved ahead of it, not passed through.
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-3f);
    EXPECT_GT(crate.transform().position().x, 1.9f);
    EXPECT_NEAR(kin.velocity().x, 2.5f, 0.1f);  // 0.05 m a 0.02 s step
}

TEST(PhysicsBodies, SettingTheTransformTeleportsAndFieldsTakeEffectAtTheNextStep) {
    setup();
    World w;
    GameObject& g = box(w, "Crate", {0, 10, 0});
    RigidBody& rb = body(g);
    run_steps(w, 10);
    const float vy = rb.velocity().y;
    EXPECT_LT(vy, -1.0f);
    g.transform().set_position({5, 20, 0});
    run_steps(w, 1);
    EXPECT_NEAR(g.transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(g.transform().position().y, 19.0f);
    EXPECT_LT(rb.velocity().y, vy);  // kept falling, velocity kept

    rb.use_gravity = false;
    rb.set_velocity({});
    run_steps(w, 5);
    EXPECT_EQ(rb.velocity(), Vec3{});

    // Made kinematic: it stays where it is and ignores pushes.
    rb.use_gravity = true;
    rb.is_kinematic = true;
    const Vec3 at = g.transform().position();
    rb.add_force({0, 100, 0}, ForceMode::Impulse);
    run_steps(w, 10);
    EXPECT_EQ(g.transform().position(), at);
}

TEST(PhysicsBodies, ColliderJoinsTheBodyAboveItAndTurnsStaticWhenTheBodyGoes) {
    setup();
    World w;
    GameObject& root = w.create_object("Root");
    GameObject& arm = box(w, "Arm", {1, 0, 0}, {1, 1, 1}, false, &root.transform());
    auto* arm_box = arm.get_component<BoxCollider>();
    EXPECT_EQ(arm_box->attached_rigid_body(), nullptr);

    RigidBody& rb = body(root);
    EXPECT_EQ(arm_box->attached_rigid_body(), &rb);
    run_steps(w, 25);
    EXPECT_LT(arm.transform().position().y, -0.5f);  // carried down with the body

    w.destroy(rb);
    run_steps(w, 2);
    EXPECT_EQ(arm_box->attached_rigid_body(), nullptr);
    const Vec3 at = arm.transform().position();
    run_steps(w, 10);
    EXPECT_EQ(arm.transform().position(), at);

    // The static arm still blocks rays where it now is.
    RayHit hit;
    EXPECT_TRUE(physics::ray_cast(w, at + Vec3{0, 5, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.game_object, &arm);
}

TEST(PhysicsBodies, ShapesFollowTheirFieldsAndScale) {
    setup();
    World w;
    GameObject& g = w.create_object("Pillar");
    auto* capsule = g.add_component<CapsuleCollider>();
    capsule->height = 4;
    capsule->radius = 0.5f;
    run_steps(w, 1);
    RayHit hit;
    ASSERT_TRUE(physics::ray_cast(w, {0, 10, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    g.transform().set_local_scale({1, 2, 1});
    capsule->center = {0, 1, 0};
    run_steps(w, 1);
    ASSERT_TRUE(physics::ray_cast(w, {0, 10, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);  // centre 2 up (scaled), half height 4

    // A combined mesh: rays hit each part, and pass through the gap between.
    GameObject& m = w.create_object("Combined");
    m.transform().set_position({10, 0, 0});
    auto* mesh = m.add_component<MeshCollider>();
    mesh->add_part(MeshCollider::Shape::Box, {-2, 0, 0}, {1, 1, 1});
    mesh->add_part(MeshCollider::Shape::Cylinder, {2, 0, 0}, {1, 3, 1});
    mesh->add_part(MeshCollider::Shape::Box, {0, 0, 3}, {1, 1, 2}, {90, 0, 0});  // lying: 2 along y
    run_steps(w, 1);
    ASSERT_TRUE(physics::ray_cast(w, {12, 10, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_EQ(hit.collider, mesh);
    ASSERT_TRUE(physics::ray_cast(w, {10, 10, 3}, Vec3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(physics::ray_cast(w, {10, 10, 0}, Vec3::down(), hit, 20));
}

TEST(PhysicsBodies, MeshColliderTakesTheCombinedMeshsPartsWhereTheyWereCombined) {
    setup();
    World w;
    const auto sphere = Mesh::primitive(Primitive::Sphere, {2, 2, 2});
    const auto column = Mesh::primitive(Primitive::Cylinder, {1, 4, 1});
    const auto combined = Mesh::combine({{sphere, 0, Mat4::translation({3, 0, 0})},
                                         {column, 0, Mat4::trs({-3, 0, 0}, Quat::euler(0, 0, 90), {1, 1, 1})}});
    GameObject& g = w.create_object("Statue");
    auto* mc = g.add_component<MeshCollider>();
    mc->set_mesh(*combined);
    run_steps(w, 1);
    RayHit hit;
    ASSERT_TRUE(physics::ray_cast(w, {3, 10, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // The column lies along x after its 90 degree turn: 0.5 tall, 4 long.
    ASSERT_TRUE(physics::ray_cast(w, {-4.5f, 10, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_FALSE(physics::ray_cast(w, {0, 10, 0}, Vec3::down(), hit));
}

}  // namespace
