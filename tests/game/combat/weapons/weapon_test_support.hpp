#pragma once
// Shared by the weapon tests: the enemy level of enemy_test_support.hpp (a
// director that never runs, a carrier, a tracked player) plus what weapons
// strike: bodies with colliders, targets whose controller sits on the struck
// object or above or below it, city cars, and templates that record when and
// where their copies appear.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace weapontest {

using namespace enemytest;
using game::destroyVehicle;

// A copy a recorded template made: the object and the time it appeared.
struct Spawn {
    Ref<GameObject> object;
    double at = 0;
    Vec3 position{};
};

// Reports its object as it is created, which a spawned copy is only once it
// stands where it was spawned.
struct SpawnProbe : Behaviour {
    std::function<void(GameObject&)> created;
    void awake() override {
        if (created) created(game_object());
    }
};

struct WeaponWorld : EnemyWorld {
    WeaponWorld() {
        // Scores pay against level 0's target.
        director->scores = {1000};
    }

    // A template whose every copy is recorded; `fill` equips it.
    AssetRef<Template> recorded(const std::string& name, std::vector<Spawn>& into,
                                std::function<void(GameObject&)> fill = {}) {
        return AssetRef<Template>(std::make_shared<CodeTemplate>(name, [this, &into, fill](GameObject& g) {
            if (fill) fill(g);
            g.add_component<SpawnProbe>()->created = [this, &into](GameObject& c) {
                into.push_back(Spawn{Ref<GameObject>(&c), w.time().now, c.transform().position()});
            };
        }));
    }

    // A solid box on `parent` (or at the root) at `at`.
    GameObject& box(const std::string& name, Vec3 at, Transform* parent = nullptr, Vec3 size = {1, 2, 1}) {
        GameObject& g = w.create_object(name, parent);
        g.transform().set_position(at);
        g.add_component<BoxCollider>()->size = size;
        return g;
    }

    // A passive target (it only takes damage) with its own collider.
    Enemy_Controller& target_body(const std::string& name, Vec3 at, float health = 100) {
        GameObject& g = box(name, at);
        auto* e = g.add_component<Enemy_Controller>();
        e->OtherObject = true;
        e->Health = health;
        return *e;
    }

    // A passive target without a collider of its own: its collider is on a
    // limb under it. Returns the controller; the limb is its first child.
    Enemy_Controller& target_with_limb(const std::string& name, Vec3 at, float health = 100) {
        GameObject& g = w.create_object(name);
        g.transform().set_position(at);
        auto* e = g.add_component<Enemy_Controller>();
        e->OtherObject = true;
        e->Health = health;
        box(name + "Limb", at, &g.transform());
        return *e;
    }
    static GameObject& limb(Enemy_Controller& e) { return e.transform().child(0)->game_object(); }

    // A hit box that wraps a model: the controller is on the model under it.
    Enemy_Controller& target_under_hit_box(const std::string& name, Vec3 at, float health = 100) {
        GameObject& hull = box(name + "HitBox", at);
        GameObject& model = w.create_object(name, &hull.transform());
        model.transform().set_position(at);
        auto* e = model.add_component<Enemy_Controller>();
        e->OtherObject = true;
        e->Health = health;
        return *e;
    }

    // A parked city car tagged "Vehicle" that breaks after `total` hits, with
    // a visible body.
    destroyVehicle& city_car(const std::string& name, Vec3 at, int total = 3) {
        GameObject& g = w.create_object(name);
        g.set_active(false);
        g.set_tag("Vehicle");
        g.transform().set_position(at);
        g.add_component<BoxCollider>()->size = {2, 1, 4};
        g.add_component<MeshFilter>()->set_primitive("box");
        g.add_component<MeshRenderer>();
        auto* car = g.add_component<destroyVehicle>();
        car->total = total;
        g.set_active(true);
        return *car;
    }
    static bool looks_whole(const GameObject& g) {
        auto* r = g.get_component<MeshRenderer>();
        return r && r->enabled();
    }
};

}  // namespace weapontest
