#pragma once
// Shared by the physics tests: a behaviour that records every trigger and
// contact callback it hears, and helpers to build bodies and volumes.
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace phystest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// Logs "<moment> <other object>" for each callback; counts physics ticks.
class Recorder : public Behaviour {
public:
    std::vector<std::string> heard;
    int enters = 0, stays = 0, exits = 0, contacts = 0, ticks = 0;
    Collision last{};
    std::string last_contact_body_object;  // name of the other's body object, or ""

    void fixed_update() override { ++ticks; }
    void on_trigger_enter(Collider& c) override {
        ++enters;
        heard.push_back("enter " + c.game_object().name());
    }
    void on_trigger_stay(Collider&) override { ++stays; }
    void on_trigger_exit(Collider& c) override {
        ++exits;
        heard.push_back("exit " + c.game_object().name());
    }
    void on_collision_enter(const Collision& c) override {
        ++contacts;
        last = c;
        last_contact_body_object = c.rigid_body ? c.rigid_body->game_object().name() : "";
        heard.push_back("contact " + c.game_object->name());
    }
};

inline void setup() { register_physics_types(); }

inline void run_frames(World& w, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

// Runs whole physics steps (one frame of exactly one fixed step each).
inline void run_steps(World& w, int n) { run_frames(w, n, 0.02); }

inline GameObject& box(World& w, const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, bool trigger = false,
                       Transform* parent = nullptr) {
    GameObject& g = w.create_object(name, parent);
    g.transform().set_position(at);
    auto* c = g.add_component<BoxCollider>();
    c->size = size;
    c->is_trigger = trigger;
    return g;
}

inline RigidBody& body(GameObject& g, float mass = 1, bool gravity = true) {
    auto* rb = g.add_component<RigidBody>();
    rb->mass = mass;
    rb->use_gravity = gravity;
    return *rb;
}

}  // namespace phystest
