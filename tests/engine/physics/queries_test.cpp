// Ray casts and overlap tests: the nearest hit, blocking, layer masks,
// triggers, ordering; and physics components built from scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

    // Distances the tests expect are measured to front faces, the centre's z minus half the depth:
    // Post 2 - 0.1 = 1.9, Zone 3 - 0.5 = 2.5, Wall 5 - 0.25 = 4.75, Target 10 - 0.5 = 9.5. The
    // creation order (Wall, Target, Zone, Post) matters too, since the overlap test expects it in
    // its results.
    Range() {
        setup();
        wall = &box(w, "Wall", {0, 0, 5}, {4, 4, 0.5f});
        wall->set_layer(8);
        target = &box(w, "Target", {0, 0, 10}, {1, 1, 1});
        // Only the target gets a body, so hits can be checked both with and without one. Gravity
        // is off so that it stays at z 10 while steps run.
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
    // The first row is the baseline, and the others vary the range, the mask or the trigger
    // setting. The post stands in front of everything, yet the first four rows miss it because the
    // default mask leaves out its layer 2. Clearing bit 8 lets the ray through the wall to the
    // target, and a range of 4.5 ends 0.25 short of the wall's face.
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
        // The direction has length 2 on purpose: distances must come out in world units whatever
        // its length. Counted in multiples of the direction, the wall would be at 2.375 instead of
        // 4.75.
        const bool got = physics::ray_cast(r.w, {0, 0, 0}, {0, 0, 2}, hit, c.max_distance, c.mask, c.triggers);
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.game_object->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +z, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.collider, hit.game_object->get_component<BoxCollider>());
    }
}

TEST(PhysicsQueries, RayCastAllListsEveryHitNearestFirst) {
    Range r;
    // All layers and triggers are let in, so nothing is filtered out. Sorted by distance the names
    // differ from the creation order, so a list left in that order would fail.
    auto hits = physics::ray_cast_all(r.w, {0, 0, 0}, Vec3::forward(), kInfinity, kAllLayers, QueryTriggers::Collide);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.game_object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Post", "Zone", "Wall", "Target"}));
    // This must be an ASSERT: the name check above does not stop the test, and the lines below
    // index up to hits[3].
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

// A ray with a layer mask walks only the broadphase trees that can hold a
// collider it accepts. The trees are kept by the layer of the collision
// object (a body's object for its colliders) as of the last sync; the ray
// must still see each collider on the layer its object has now, with no step
// in between: a body's collider on a child of another layer, a layer changed
// since the last sync, a collider enabled into a tree of its own, triggers.
TEST(PhysicsQueries, MaskedRaysSeeEveryColliderOnItsLayerOfNow) {
    Range r;
    GameObject& hull = box(r.w, "Hull", {0, 0, 8}, {1, 1, 0.2f});
    hull.set_layer(9);
    body(hull, 1, false);
    GameObject& turret = box(r.w, "Turret", {0, 0, 7}, {1, 1, 0.2f}, false, &hull.transform());
    turret.set_layer(10);
    run_steps(r.w, 1);
    // On its layer before its collider comes, and the layer change already
    // seen by a ray: only the new collider's own tree can tell the ray.
    auto enable_late = [&] {
        GameObject& late = r.w.create_object("Late");
        late.set_layer(12);
        late.transform().set_position({0, 0, 6});
        RayHit ignored;
        physics::ray_cast(r.w, {0, 0, 0}, Vec3::forward(), ignored);
        late.add_component<BoxCollider>()->size = {1, 1, 0.2f};
    };
    struct Case {
        const char* name;
        std::function<void()> change;  // done right before the rays, never synced
        std::uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> hits;  // nearest first
    };
    const std::vector<Case> cases = {
        {"a body's collider on a child of another layer", [] {}, 1u << 10, QueryTriggers::Ignore, {"Turret"}},
        {"the body's own", [] {}, 1u << 9, QueryTriggers::Ignore, {"Hull"}},
        {"the wall moved to layer 11", [&] { r.wall->set_layer(11); }, 1u << 11, QueryTriggers::Ignore, {"Wall"}},
        {"and gone from layer 8", [] {}, 1u << 8, QueryTriggers::Ignore, {}},
        {"the turret moved to layer 13", [&] { turret.set_layer(13); }, (1u << 13) | (1u << 10),
         QueryTriggers::Ignore, {"Turret"}},
        {"the body keeps its own", [] {}, 1u << 9, QueryTriggers::Ignore, {"Hull"}},
        {"a collider enabled since, alone on its layer", enable_late, 1u << 12, QueryTriggers::Ignore, {"Late"}},
        {"a trigger asked for", [] {}, kDefaultRaycastLayers, QueryTriggers::Collide,
         {"Zone", "Wall", "Late", "Turret", "Hull", "Target"}},
        {"triggers passed through", [] {}, kDefaultRaycastLayers, QueryTriggers::Ignore,
         {"Wall", "Late", "Turret", "Hull", "Target"}},
        {"the trigger on a layer of its own", [&] { r.zone->set_layer(14); }, 1u << 14, QueryTriggers::Collide,
         {"Zone"}},
    };
    auto names = [](const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.game_object->name());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(names(physics::ray_cast_all(r.w, {0, 0, 0}, Vec3::forward(), kInfinity, c.mask, c.triggers)), c.hits);
        RayHit hit;
        ASSERT_EQ(physics::ray_cast(r.w, {0, 0, 0}, Vec3::forward(), hit, kInfinity, c.mask, c.triggers),
                  !c.hits.empty());
        if (!c.hits.empty()) {
            EXPECT_EQ(hit.game_object->name(), c.hits.front());
        }
        // Every single layer sees what the unmasked ray sees on it.
        const auto every = physics::ray_cast_all(r.w, {0, 0, 0}, Vec3::forward(), kInfinity, kAllLayers, c.triggers);
        for (int layer = 0; layer < 32; ++layer) {
            std::vector<std::string> want;
            for (const auto& h : every)
                if (h.game_object->layer() == layer) want.push_back(h.game_object->name());
            EXPECT_EQ(names(physics::ray_cast_all(r.w, {0, 0, 0}, Vec3::forward(), kInfinity, 1u << layer,
                                                  c.triggers)),
                      want)
                << "layer " << layer;
        }
    }
}

// Post turns up here with the default arguments although a default ray cast skips it, so the two
// queries do not share a default mask.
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
    // The nearest collider is the post, whose face at 1.9 lies 0.4 beyond this sphere.
    EXPECT_TRUE(physics::overlap_sphere(r.w, {0, 0, 0}, 1.5f).empty());
    // The sphere sits wholly inside the target's box without reaching a face, which still counts
    // as an overlap.
    EXPECT_EQ(names(physics::overlap_sphere(r.w, {0, 0, 10}, 0.1f)), std::vector<std::string>{"Target"});
}

TEST(PhysicsQueries, QueriesSeeTransformMovesOnceSynced) {
    Range r;
    RayHit hit;
    // Moved out of the ray's way: found where it went (its bounds moved too),
    // no longer where it was.
    r.wall->transform().set_position({0, 10, 5});
    // Pushes changed transforms into physics without running a step, so nothing else in the scene
    // advances.
    r.w.system<Physics>().sync_transforms();
    ASSERT_TRUE(physics::ray_cast(r.w, {0, 10, 0}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.wall);
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.target);
    r.wall->transform().set_position({0, 0, 7});
    // Physics still has the wall at y 10, so the ray passes where its transform now stands and
    // reaches the target.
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

// A step syncs only the colliders whose pose or owner may have changed: each
// way one can change must still reach the physics world at the next step.
// A block 5 m ahead sits on an arm under a mount; an unrelated object waits
// at 10 m.
TEST(PhysicsQueries, EveryChangeOfAStillCollidersPlaceReachesTheNextStep) {
    struct Rig {
        World w;
        GameObject* mount = nullptr;
        GameObject* arm = nullptr;
        GameObject* block = nullptr;
        GameObject* other = nullptr;
        Rig() {
            setup();
            mount = &w.create_object("Mount");
            arm = &w.create_object("Arm", &mount->transform());
            block = &box(w, "Block", {0, 0, 5}, {1, 1, 1}, false, &arm->transform());
            other = &w.create_object("Other");
            other->transform().set_position({0, 0, 10});
            run_steps(w, 2);
        }
    };
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        float distance;  // along the ray from the origin ahead; < 0: nothing hit
    };
    const Case cases[] = {
        {"left alone", [](Rig&) {}, 4.5f},
        {"its mount moved", [](Rig& r) { r.mount->transform().set_position({0, 0, 2}); }, 6.5f},
        {"its arm stretched", [](Rig& r) { r.arm->transform().set_local_scale({1, 1, 2}); }, 9.0f},
        {"its mount turned away", [](Rig& r) { r.mount->transform().rotate({0, 180, 0}); }, -1},
        {"its arm turned in place", [](Rig& r) { r.arm->transform().rotate(Vec3::up(), 90, Space::World); }, -1},
        {"moved itself", [](Rig& r) { r.block->transform().set_local_position({0, 0, 3}); }, 2.5f},
        {"moved under another object", [](Rig& r) { r.block->transform().set_parent(&r.other->transform(), false); },
         14.5f},
        {"grown", [](Rig& r) { r.block->get_component<BoxCollider>()->size = {1, 1, 3}; }, 3.5f},
        {"made a trigger", [](Rig& r) { r.block->get_component<BoxCollider>()->is_trigger = true; }, -1},
        {"disabled while its mount moved, then enabled",
         [](Rig& r) {
             r.block->get_component<BoxCollider>()->set_enabled(false);
             run_steps(r.w, 1);
             r.mount->transform().set_position({0, 0, 1});
             run_steps(r.w, 1);
             r.block->get_component<BoxCollider>()->set_enabled(true);
         },
         5.5f},
        {"a falling body put on its mount", [](Rig& r) { body(*r.mount); }, -1},
        {"its mount moved while a body on it was off",
         [](Rig& r) {
             RigidBody& rb = body(*r.mount, 1, false);
             run_steps(r.w, 1);
             rb.set_enabled(false);
             run_steps(r.w, 1);
             r.mount->transform().set_position({0, 0, -1});
         },
         3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.change(r);
        run_steps(r.w, c.distance < 0 ? 25 : 1);
        RayHit hit;
        const bool got = physics::ray_cast(r.w, {0, 0, 0}, Vec3::forward(), hit, 50);
        ASSERT_EQ(got, c.distance >= 0);
        if (!got) continue;
        EXPECT_EQ(hit.game_object, r.block);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST(PhysicsQueries, NonFinitePoseIsRefusedOnceAndTheWorldCarriesOn) {
    Range r;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    r.wall->transform().set_position({nan, 0, 5});
    r.target->transform().set_position({0, nan, 10});
    // Several steps, so that a warning repeated on each one would push the count below past 1.
    run_steps(r.w, 3);
    RayHit hit;
    ASSERT_TRUE(physics::ray_cast(r.w, {}, Vec3::forward(), hit));
    EXPECT_EQ(hit.game_object, r.wall);  // where it was last seen
    std::size_t warnings = 0;
    for (const auto& line : r.w.log().lines())
        if (line.level == LogLevel::Warning && line.text.find("non-finite") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);  // the wall; the body simply stays put
    // A finite position is taken up again: the front face is then at 6 - 0.25 = 5.75.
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
    // An empty string means the build succeeded. The roots it fills in are activated by a separate
    // call.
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
    // Mouth has no body of its own, so its collider belongs to the one on its parent.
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
    // The copied child must attach to the copied body; a link still pointing at the original
    // dragon's body would fail here.
    EXPECT_EQ(copy->transform().find("Mouth")->game_object().get_component<SphereCollider>()->attached_rigid_body(),
              copy_rb);
    EXPECT_EQ(w.system<Physics>().body_count(), 2);
    // A capsule and a sphere for each of the two dragons, plus the floor's mesh.
    EXPECT_EQ(w.system<Physics>().collider_count(), 5);

    run_steps(w, 10);
    // No gravity on it: it keeps its height; the floor plane is 10 x 10.
    EXPECT_NEAR(dragon->transform().position().y, 3.0f, 1e-4f);
    RayHit hit;
    // The ray starts at y 1, beneath both dragons. The floor reaches 5 from its centre along x and
    // z, so (4, 4) is over it and x = 6 below is past its edge.
    ASSERT_TRUE(physics::ray_cast(w, {4, 1, 4}, Vec3::down(), hit));
    EXPECT_EQ(hit.game_object->name(), "Floor");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(physics::ray_cast(w, {6, 1, 0}, Vec3::down(), hit));
}

}  // namespace
