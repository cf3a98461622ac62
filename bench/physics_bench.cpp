// A physics step with 500 dynamic bodies fallen in heaps on a ground box in
// a walled pen, and 200 trigger volumes among them, each counting its stays.
//
// BM_PhysicsStep_Ours: one World::step of exactly one physics tick, through
// RigidBody / BoxCollider / SphereCollider components and a behaviour on each
// trigger. BM_PhysicsStep_Baseline: the same bodies and volumes in Bullet
// driven directly: a btDiscreteDynamicsWorld step, then each trigger (a
// btPairCachingGhostObject) walks its overlapping pairs and their contact
// manifolds, keeping the set of bodies inside it to tell enters and exits
// apart, and the 500 body poses are read out, as a renderer would. The
// difference is ours: transform sync and write-back, contact tracking for
// collision callbacks, and callback dispatch. Target: at most 1.2x.
//
// The baseline needs Bullet's headers on the include path; without them only
// our side is built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"

#if __has_include(<btBulletDynamicsCommon.h>)
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#define MECHCITY_BENCH_BULLET 1
#endif

namespace {

using namespace engine;

constexpr int kBodies = 500;
constexpr int kTriggers = 200;
constexpr int kSettleSteps = 400;  // eight seconds: the heaps have fallen and spread
constexpr float kStep = 0.02f;

// Where body i starts: a 10 x 10 grid, five layers up, boxes and balls in turn.
Vec3 body_start(int i) {
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    return {static_cast<float>(x) * 1.5f - 6.75f, 0.6f + static_cast<float>(y) * 1.2f,
            static_cast<float>(z) * 1.5f - 6.75f};
}
bool body_is_box(int i) { return i % 2 == 0; }
constexpr float kBoxSize = 0.8f;
constexpr float kBallRadius = 0.4f;

// A 20 x 10 grid of 0.6 m cubes just clear of the ground, over the whole
// pen: some hold bodies, some none.
Vec3 trigger_centre(int i) {
    const int x = i % 20, z = i / 20;
    return {static_cast<float>(x) * 0.75f - 7.125f, 0.5f, static_cast<float>(z) * 1.5f - 6.75f};
}
constexpr float kTriggerSize = 0.6f;

// A pen of four walls keeps the balls, which never stop rolling, in play,
// so the timed steps all cost about the same.
constexpr float kPen = 8.0f;  // inner half-width
Vec3 wall_centre(int i) {
    const float d = kPen + 0.5f;
    return i == 0 ? Vec3{d, 1, 0} : i == 1 ? Vec3{-d, 1, 0} : i == 2 ? Vec3{0, 1, d} : Vec3{0, 1, -d};
}
Vec3 wall_size(int i) { return i < 2 ? Vec3{1, 2, 2 * kPen + 2} : Vec3{2 * kPen + 2, 2, 1}; }

// ------------------------------------------------------------------- ours

class StayCounter : public Behaviour {
public:
    int enters = 0, stays = 0, exits = 0;
    void on_trigger_enter(Collider&) override { ++enters; }
    void on_trigger_stay(Collider&) override { ++stays; }
    void on_trigger_exit(Collider&) override { ++exits; }
};

void BM_PhysicsStep_Ours(benchmark::State& state) {
    register_physics_types();
    World w;
    GameObject& ground = w.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>()->size = {60, 1, 60};
    for (int i = 0; i < 4; ++i) {
        GameObject& wall = w.create_object("Wall");
        wall.transform().set_position(wall_centre(i));
        wall.add_component<BoxCollider>()->size = wall_size(i);
    }
    for (int i = 0; i < kBodies; ++i) {
        GameObject& g = w.create_object("Body");
        g.transform().set_position(body_start(i));
        if (body_is_box(i))
            g.add_component<BoxCollider>()->size = {kBoxSize, kBoxSize, kBoxSize};
        else
            g.add_component<SphereCollider>()->radius = kBallRadius;
        g.add_component<RigidBody>();
    }
    std::vector<StayCounter*> counters;
    for (int i = 0; i < kTriggers; ++i) {
        GameObject& g = w.create_object("Zone");
        g.transform().set_position(trigger_centre(i));
        auto* c = g.add_component<BoxCollider>();
        c->size = {kTriggerSize, kTriggerSize, kTriggerSize};
        c->is_trigger = true;
        counters.push_back(g.add_component<StayCounter>());
    }
    for (int i = 0; i < kSettleSteps; ++i) w.step(kStep);
    long stays = 0;
    for (auto* c : counters) c->stays = 0;
    for (auto _ : state) w.step(kStep);
    for (auto* c : counters) stays += c->stays;
    state.counters["pairs"] = static_cast<double>(w.system<Physics>().pair_count());
    state.counters["stays/step"] = static_cast<double>(stays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep_Ours)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// --------------------------------------------------------------- baseline

#ifdef MECHCITY_BENCH_BULLET

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghost_pairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape ground_shape{btVector3(30, 0.5f, 30)};
    btBoxShape box_shape{btVector3(kBoxSize / 2, kBoxSize / 2, kBoxSize / 2)};
    btSphereShape ball_shape{kBallRadius};
    btBoxShape trigger_shape{btVector3(kTriggerSize / 2, kTriggerSize / 2, kTriggerSize / 2)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btBoxShape>> wall_shapes;
    std::vector<std::unique_ptr<btRigidBody>> walls;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    // Per trigger: the bodies inside it, sorted.
    std::vector<std::vector<const btCollisionObject*>> inside;
    std::vector<const btCollisionObject*> now;
    btManifoldArray manifolds;
    std::vector<btTransform> poses;
    long enters = 0, stays = 0, exits = 0;

    BulletScene() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
        world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody::btRigidBodyConstructionInfo gi(0, nullptr, &ground_shape);
        gi.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        ground = std::make_unique<btRigidBody>(gi);
        world.addRigidBody(ground.get());
        for (int i = 0; i < 4; ++i) {
            const Vec3 half = wall_size(i) * 0.5f, at = wall_centre(i);
            wall_shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
            btRigidBody::btRigidBodyConstructionInfo wi(0, nullptr, wall_shapes.back().get());
            wi.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
            walls.push_back(std::make_unique<btRigidBody>(wi));
            world.addRigidBody(walls.back().get());
        }
        for (int i = 0; i < kBodies; ++i) {
            btCollisionShape* shape = body_is_box(i) ? static_cast<btCollisionShape*>(&box_shape) : &ball_shape;
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
            const Vec3 p = body_start(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setActivationState(DISABLE_DEACTIVATION);  // as ours: bodies never sleep
            // Our default angular drag of 0.05 per second, as Bullet damping.
            rb->setDamping(0, 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep));
            world.addRigidBody(rb.get());
            bodies.push_back(std::move(rb));
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto g = std::make_unique<btPairCachingGhostObject>();
            g->setCollisionShape(&trigger_shape);
            const Vec3 c = trigger_centre(i);
            g->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            g->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(g.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            ghosts.push_back(std::move(g));
        }
        inside.resize(kTriggers);
        poses.resize(kBodies);
    }
    ~BulletScene() {
        for (auto& g : ghosts) world.removeCollisionObject(g.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& w : walls) world.removeRigidBody(w.get());
        world.removeRigidBody(ground.get());
    }

    void step() {
        world.stepSimulation(kStep, 0);
        for (std::size_t t = 0; t < ghosts.size(); ++t) {
            btPairCachingGhostObject& ghost = *ghosts[t];
            now.clear();
            btBroadphasePairArray& pairs = ghost.getOverlappingPairCache()->getOverlappingPairArray();
            for (int p = 0; p < pairs.size(); ++p) {
                manifolds.resize(0);
                const btBroadphasePair* pair = world.getPairCache()->findPair(pairs[p].m_pProxy0, pairs[p].m_pProxy1);
                if (!pair || !pair->m_algorithm) continue;
                pair->m_algorithm->getAllContactManifolds(manifolds);
                bool touching = false;
                for (int m = 0; m < manifolds.size() && !touching; ++m)
                    for (int k = 0; k < manifolds[m]->getNumContacts() && !touching; ++k)
                        touching = manifolds[m]->getContactPoint(k).getDistance() < 0;
                if (!touching) continue;
                const btCollisionObject* other = static_cast<const btCollisionObject*>(
                    pairs[p].m_pProxy0->m_clientObject == &ghost ? pairs[p].m_pProxy1->m_clientObject
                                                                 : pairs[p].m_pProxy0->m_clientObject);
                now.push_back(other);
            }
            std::sort(now.begin(), now.end());
            auto& was = inside[t];
            for (auto* o : now)
                if (!std::binary_search(was.begin(), was.end(), o)) ++enters;
            for (auto* o : was)
                if (!std::binary_search(now.begin(), now.end(), o)) ++exits;
            stays += static_cast<long>(now.size());
            was.swap(now);
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) poses[i] = bodies[i]->getWorldTransform();
    }
};

void BM_PhysicsStep_Baseline(benchmark::State& state) {
    BulletScene s;
    for (int i = 0; i < kSettleSteps; ++i) s.step();
    s.stays = 0;
    for (auto _ : state) {
        s.step();
        benchmark::DoNotOptimize(s.poses.data());
    }
    state.counters["stays/step"] = static_cast<double>(s.stays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep_Baseline)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

#endif

}  // namespace
