// Ray casts and overlap tests: the nearest hit, blocking, layer masks,
// triggers, ordering; and physics components built from scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/data/content.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace phystest;

// A wall on layer 8 between the origin and a target, a trigger in front of
// the wall, and a post on the "Ignore Raycast" layer in front of that.
struct Range {
    World w;
    GameObject* wall = nullptr;
    GameObject* target = nullptr;
    GameObject* zone = nullptr;
    GameObject* post = nullptr;

    Range() {
        setup();
        wall = &box(w, "Wall", {0, 0, 5}, {4, 4, 0.5f});
        wall->set_layer(8);
        target = &box(w, "Target", {0, 0, 10}, {1, 1, 1});
        body(*target, 1, false);
        zone = &box(w, "Zone", {0, 0, 3}, {2, 2, 1}, true);
        post = &box(w, "Post", {0, 0, 2}, {0.2f, 4, 0.2f});
        post->set_layer(2);
        run_steps(w, 1);
    }
};

TEST(PhysicsQueries, RayStopsAtTheNearestColliderItIsAllowedToHit) {
    struct Case {
        const char* name;
        float max_distance;
        std::uint32_t mask;
        QueryTriggers triggers;
        const char* hit;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {"wall blocks the target", kInfinity, kDefaultRaycastLayers, QueryTriggers::Ignore, "Wall", 4.75f},
        {"mask without the wall's layer", kInfinity, kDefaultRaycastLayers & ~(1u << 8), QueryTriggers::Ignore,
         "Target", 9.5f},
        {"too short to reach", 4.5f, kDefaultRaycastLayers, QueryTriggers::Ignore, nullptr, 0},
        {"triggers asked for", kInfinity, kDefaultRaycastLayers, QueryTriggers::Collide, "Zone", 2.5f},
        {"every layer includes Ignore Raycast", kInfinity, kAllLayers, QueryTriggers::Ignore, "Post", 1.9f},
    };
    Range r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        const bool got = physics::ray_cast(r.w, {0, 0, 0}, {0, 0, 2}, hit, c.max_distance, c.mask, c.triggers);
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.game_object->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.collider, hit.game_object->get_component<BoxCollider>());
    }
}

TEST(PhysicsQueries, RayCastAllListsEveryHitNearestFirst) {
    Range r;
    auto hits = physics::ray_cast_all(r.w, {0, 0, 0}, Vec3::forward(), kInfinity, kAllLayers, QueryTriggers::Collide);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.game_object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Post", "Zone", "Wall", "Target"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[3].rigid_body, r.target->get_component<RigidBody>());
    EXPECT_EQ(hits[2].rigid_body, nullptr);
}

// A ray through a body of two pieces (a car's wheel ray crosses its own
// hull) passes through that body when it is the one ignored, and through no
// other.
TEST(PhysicsQueries, RayPassesThroughTheIgnoredBodyOnly) {
    Range r;
    GameObject& car = box(r.w, "Car", {0, 0, -0.5f}, {2, 2, 2});
    RigidBody& car_body = body(car, 1, false);
    box(r.w, "Bumper", {0, 0, 1}, {2, 1, 0.5f}, false, &car.transform());
    run_steps(r.w, 1);
    struct Case {
        const char* name;
        const RigidBody* ignore;
        std::vector<std::string> hits;  // nearest first
    };
    const Case cases[] = {
        {"nothing ignored", nullptr, {"Car", "Bumper", "Wall", "Target"}},
        {"the car ignored", &car_body, {"Wall", "Target"}},
        {"another body ignored", r.target->get_component<RigidBody>(), {"Car", "Bumper", "Wall"}},
    };
    const Vec3 from{0, 0, -3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        ASSERT_TRUE(physics::ray_cast(r.w, from, Vec3::forward(), hit, kInfinity, kDefaultRaycastLayers,
                                      QueryTriggers::Ignore, c.ignore));
        EXPECT_EQ(hit.game_object->name(), c.hits.front());
        std::vector<std::string> all;
        for (const auto& h : physics::ray_cast_all(r.w, from, Vec3::forward(), kInfinity, kDefaultRaycastLayers,
                                                   QueryTriggers::Ignore, c.ignore))
            all.push_back(h.game_object->name());
        EXPECT_EQ(all, c.hits);
    }
}

TEST(PhysicsQueries, OverlapSphereFindsCollidersTouchingItOnTheMaskedLayers) {
    Range r;
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->game_object().name());
        return out;
    };
    // Reaches the wall's face at 4.75 but not the target's at 9.5; in the
    // order the colliders were enabled.
    EXPECT_EQ(names(physics::overlap_sphere(r.w, {0, 0, 0}, 5)), (std::vector<std::string>{"Wall", "Post"}));
    EXPECT_EQ(names(physics::overlap_sphere(r.w, {0, 0, 0}, 5, kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"Wall", "Zone", "Post"}));
    EXPECT_EQ(names(physics::overlap_sphere(r.w, {0, 0, 0}, 5, 1u << 8)), std::vector<std::string>{"Wall"});
    EXPECT_TRUE(physics::overlap_sphere(r.w, {0, 0, 0}, 1.5f).empty());
    EXPECT_EQ(names(physics::overlap_sphere(r.w, {0, 0, 10}, 0.1f)), std::vector<std::string>{"Target"});
}

TEST(PhysicsQueries, QueriesSeeTransformMovesOnceSynced) {
    Range r;
    RayHit hit;
    // Moved out of the ray's way: found where it went (its bounds moved too),
    // no longer where it was.
    r.wall->transform().set_position({0, 10, 5});
    r.w.system<Physics>().sync_transforms();
    ASSERT_TRUE(physics::ray_cast(r.w, {0, 10, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.wall);
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.target);
    r.wall->transform().set_position({0, 0, 7});
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.target);  // not synced yet
    r.w.system<Physics>().sync_transforms();
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.wall);
    EXPECT_NEAR(hit.distance, 6.75f, 1e-3f);
    // A disabled collider is gone from queries at once.
    r.wall->get_component<BoxCollider>()->set_enabled(false);
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.target);
}

TEST(PhysicsQueries, NonFinitePoseIsRefusedOnceAndTheWorldCarriesOn) {
    Range r;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    r.wall->transform().set_position({nan, 0, 5});
    r.target->transform().set_position({0, nan, 10});
    run_steps(r.w, 3);
    RayHit hit;
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.wall);  // where it was last seen
    std::size_t warnings = 0;
    for (const auto& line : r.w.log().lines())
        if (line.level == LogLevel::Warning && line.text.find("non-finite") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);  // the wall; the body simply stays put
    r.wall->transform().set_position({0, 0, 6});
    run_steps(r.w, 1);
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_NEAR(hit.distance, 5.75f, 1e-3f);
}

TEST(PhysicsScene, ComponentsBuiltFromSceneDataCarryTheirFields) {
    setup();
    World w;
    ContentLibrary lib(MECHCITY_FIXTURE_DIR "/content");
    std::vector<GameObject*> roots;
    const std::string text = R"({"objects": [
      {"name": "Dragon", "position": [0, 3, 0], "components": [
         {"type": "RigidBody", "fields": {"mass": 4, "use_gravity": false, "constraints": 80, "drag": 1}},
         {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 3, "direction": 2}}
       ],
       "children": [
         {"name": "Mouth", "position": [0, 0, 2],
          "components": [{"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 0.3}}]}
       ]},
      {"name": "Floor", "components": [{"type": "MeshCollider", "fields": {"shape": 4}}]}
    ]})";
    ASSERT_EQ(lib.build_scene_text(w, "physics.json", text, roots), "");
    w.activate_built(roots);
    GameObject* dragon = w.find("Dragon");
    ASSERT_NE(dragon, nullptr);
    auto* rb = dragon->get_component<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 4.0f);
    EXPECT_EQ(rb->constraints, 80);
    EXPECT_FALSE(rb->use_gravity);
    auto* mouth = w.find("Dragon/Mouth")->get_component<SphereCollider>();
    EXPECT_TRUE(mouth->is_trigger);
    EXPECT_EQ(mouth->attached_rigid_body(), rb);

    // The console reads fields through the registry.
    const TypeInfo* t = registry().find("RigidBody");
    ASSERT_NE(t, nullptr);
    rb->set_velocity({1, 0, 0});
    EXPECT_TRUE(t->field("velocity")->get(*rb).equals(Value(Vec3{1, 0, 0}), 1e-6));
    EXPECT_TRUE(t->field("enabled")->get(*rb).equals(Value(true)));

    // A copy is a body of its own, with the same settings.
    GameObject* copy = w.instantiate(*dragon, {5, 3, 0}, Quat{});
    auto* copy_rb = copy->get_component<RigidBody>();
    EXPECT_EQ(copy_rb->constraints, 80);
    EXPECT_EQ(copy->transform().find("Mouth")->game_object().get_component<SphereCollider>()->attached_rigid_body(),
              copy_rb);
    EXPECT_EQ(w.system<Physics>().body_count(), 2);
    EXPECT_EQ(w.system<Physics>().collider_count(), 5);

    run_steps(w, 10);
    // No gravity on it: it keeps its height; the floor plane is 10 x 10.
    EXPECT_NEAR(dragon->transform().position().y, 3.0f, 1e-4f);
    RayHit hit;
    ASSERT_TRUE(physics::ray_cast(w, {4, 1, 4}, Vec3::down(), hit));
    EXPECT_EQ(hit.game_object->name(), "Floor");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(physics::ray_cast(w, {6, 1, 0}, Vec3::down(), hit));
}

}  // namespace
