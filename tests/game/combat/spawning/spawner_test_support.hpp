#pragma once
// Shared by the spawner tests: a level built in code with a director that
// never runs (its object stays inactive, so its spawn layout, score and
// tables are whatever a test sets), a selection carrier, a player tracked by
// the minimap and two spawn points. Every template records the copies
// spawned from it, with the time they appeared.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/store/settings_store.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/combat/spawning/drones_controller.hpp"
#include "game/combat/spawning/enemy_spawner.hpp"
#include "game/combat/spawning/rampage_mode_spawner.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"
#include "tests/game/stand_ins.hpp"

namespace spawntest {

using namespace engine;
using game::DRONEScONTROLLER;
using game::Enemy_Controller;
using game::EnemySpawner;
using game::mycontroller;
using game::RampageModeSpawner;

constexpr double kFrame = 1.0 / 60.0;

struct Spawned {
    std::string kind;  // the template's name
    double at;         // world time when it appeared
    Ref<GameObject> obj;
};

struct SpawnWorld : ::testing::Test {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    World w;
    mycontroller* director = nullptr;
    game::LevelID* carrier = nullptr;
    GameObject* player = nullptr;
    std::vector<Ref<Transform>> points;
    std::vector<Spawned> spawns;

    SpawnWorld() {
        game::register_game_types();
        game_test::register_stand_ins();
        w.set_store(store.get());
        reset_statics();

        GameObject& d = w.create_object("GamePlayController");
        d.set_active(false);
        director = d.add_component<mycontroller>();
        director->spawningID = 0;
        mycontroller::instance = director;

        GameObject& c = w.create_object("Carrier");
        c.set_active(false);
        carrier = c.add_component<game::LevelID>();
        game::LevelID::instance = carrier;

        player = &w.create_object("PlayerBody");
        auto* map = w.create_object("MiniMap").add_component<MiniMap>();
        map->draw_icons = false;
        map->target = player;

        points.emplace_back(&point("PointA", {10, 0, 0}, 90));
        points.emplace_back(&point("PointB", {-10, 0, 5}, 180));
    }
    ~SpawnWorld() override {
        mycontroller::instance = nullptr;
        game::LevelID::instance = nullptr;
        reset_statics();
    }
    static void reset_statics() {
        Enemy_Controller::enemyDeath.clear();
        Enemy_Controller::DroneDeath.clear();
        RampageModeSpawner::instance = nullptr;
        EnemySpawner::instance = nullptr;
        DRONEScONTROLLER::DroneInstance = nullptr;
    }

    Transform& point(const std::string& name, Vec3 at, float yaw) {
        GameObject& g = w.create_object(name);
        g.transform().set_position(at);
        g.transform().set_euler_angles({0, yaw, 0});
        return g.transform();
    }

    void run_for(double seconds) {
        const double until = w.time().now + seconds;
        while (w.time().now + 1e-9 < until) w.step(kFrame);
    }
    // Runs frames until `done` holds; false when `max_seconds` pass first.
    template <class F>
    bool run_until(double max_seconds, F done) {
        const double until = w.time().now + max_seconds;
        while (w.time().now + 1e-9 < until) {
            w.step(kFrame);
            if (done()) return true;
        }
        return false;
    }

    int log_count(const std::string& text) {
        int n = 0;
        for (auto& l : w.log().lines()) n += l.text.find(text) != std::string::npos;
        return n;
    }

    // A template named `name` whose copies are recorded; `fill` equips them.
    AssetRef<Template> kind(const std::string& name, std::function<void(GameObject&)> fill = {}) {
        return AssetRef<Template>(std::make_shared<CodeTemplate>(name, [this, name, fill](GameObject& g) {
            if (fill) fill(g);
            spawns.push_back({name, w.time().now, Ref<GameObject>(&g)});
        }));
    }
    [[nodiscard]] int spawned(const std::string& name) const {
        int n = 0;
        for (const auto& s : spawns) n += s.kind == name;
        return n;
    }
    [[nodiscard]] int spawned_after(const std::string& name, double t) const {
        int n = 0;
        for (const auto& s : spawns) n += s.kind == name && s.at > t;
        return n;
    }

    // A behaviour of type T on its own object, set up by `fill` before the
    // object becomes active (as a scene would load it).
    template <class T>
    T& spawner(const std::string& name, const std::function<void(T&)>& fill) {
        GameObject& g = w.create_object(name);
        g.set_active(false);
        T* s = g.add_component<T>();
        fill(*s);
        g.set_active(true);
        return *s;
    }

    // The challenge-mode spawner with a template for every kind, named after
    // its field, and counts of 0 for levels 0 to 2.
    static constexpr const char* kRampageKinds[8] = {"simpleRobot0", "simpleRobot1", "simpleRobot2", "mechRobot0",
                                                     "mechRobot1",   "mechRobot2",   "dog",          "crocodile"};
    RampageModeSpawner& rampage(const std::function<void(RampageModeSpawner&)>& more = {}) {
        return spawner<RampageModeSpawner>("RampageSpawner", [&](RampageModeSpawner& s) {
            for (int i = 0; i < 3; ++i) s.simpleRobot.push_back(kind("simpleRobot" + std::to_string(i)));
            for (int i = 0; i < 3; ++i) s.mechRobot.push_back(kind("mechRobot" + std::to_string(i)));
            s.dog = kind("dog");
            s.crocodile = kind("crocodile");
            for (auto* counts : {&s.simpleRobotNo1, &s.simpleRobotNo2, &s.simpleRobotNo3, &s.mechRobot1,
                                 &s.mechRobot2, &s.mechRobot3, &s.dogNo, &s.crocodileNo})
                *counts = {0, 0, 0};
            s.SpawnPoints = points;
            if (more) more(s);
        });
    }

    // The rhino-attack spawner likewise; its templates are named
    // "rhino." + the count field that goes with them.
    static constexpr const char* kRhinoKinds[6] = {"rhino.mainFaceRhino", "rhino.rhinoRobot", "rhino.smartRobot",
                                                   "rhino.mech3",         "rhino.dog",        "rhino.crocodile"};
    EnemySpawner& rhino(const std::function<void(EnemySpawner&)>& more = {}) {
        return spawner<EnemySpawner>("RhinoSpawner", [&](EnemySpawner& s) {
            for (const char* k : kRhinoKinds) s.enemyTemplates.push_back(kind(k));
            for (auto* counts : {&s.mainFaceRhino, &s.rhinoRobot, &s.smartRobot, &s.mech3, &s.dog, &s.crocodile})
                *counts = {0, 0, 0};
            s.totalEnemy = {10, 10, 10};
            s.spawnPoints = points;
            if (more) more(s);
        });
    }
};

}  // namespace spawntest
