#pragma once
// Shared by the enemy tests: a level built in code with a director that never
// runs (its object stays inactive), a selection carrier, a player tracked by
// the minimap, and enemies of the three kinds.
//
// The spawners, the drone controller and the mission handler belong to other
// parts of the game and are reached by their registered names only, as the
// enemy reaches them (created disabled, so they only hold their lists and
// counters). The mission handler is a stand-in until its type exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"
#include "game/state/registered.hpp"
#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/game/stand_ins.hpp"

namespace enemytest {

using namespace engine;
using game::Enemy_Controller;
using game::mycontroller;

constexpr double kFrame = 1.0 / 60.0;

inline void run_for(World& w, double seconds) {
    const double until = w.time().now + seconds;
    while (w.time().now + 1e-9 < until) w.step(kFrame);
}

// Runs frames until `done` holds; false when `max_seconds` pass first.
template <class F>
bool run_until(World& w, double max_seconds, F done) {
    const double until = w.time().now + max_seconds;
    while (w.time().now + 1e-9 < until) {
        w.step(kFrame);
        if (done()) return true;
    }
    return false;
}

inline int log_count(World& w, const std::string& text) {
    int n = 0;
    for (auto& l : w.log().lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

using game_test::register_stand_ins;

struct Registration {
    const char* type;
    const char* static_name;
};
inline constexpr Registration kEnemySpawner{"EnemySpawner", "instance"};
inline constexpr Registration kRampageSpawner{"RampageModeSpawner", "instance"};
inline constexpr Registration kDroneController{"DRONEScONTROLLER", "DroneInstance"};
inline constexpr Registration kMissionHandler{"MissionHandler", "OpenWorldInstance"};
inline constexpr Registration kAllRegistrations[] = {kEnemySpawner, kRampageSpawner, kDroneController,
                                                     kMissionHandler};

inline void set_static(const Registration& reg, const Value& v) {
    if (const TypeInfo* t = registry().find(reg.type))
        if (const StaticInfo* s = t->static_ref(reg.static_name)) s->set(v);
}

inline Value field_of(const Registration& reg, const char* field) {
    return game::registered_field(reg.type, reg.static_name, field);
}
inline int int_field(const Registration& reg, const char* field) {
    Value v = field_of(reg, field);
    return v.is_number() ? static_cast<int>(v.as_number()) : -1;
}

// The soldier's state machine: every parameter the enemy sets, in one state
// without transitions, so a trigger stays set where a test can see it.
// "Alert" is declared once, as the trigger the alert fires.
inline AssetRef<AnimatorController> soldier_controller() {
    std::string params;
    auto add = [&](const char* name, const char* type) {
        params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "type": ")" + type + R"("})";
    };
    for (const char* b : {"Idle", "Walk", "Run", "Fire", "Reload", "Aim", "Crouch", "Death"}) add(b, "bool");
    for (const char* t : {"Alert", "Hit", "Right", "Left", "Down"}) add(t, "trigger");
    for (const char* i : {"AlertNo", "Death_No"}) add(i, "int");
    const std::string layers =
        R"([{"name": "Base", "default": "Idle", "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]}])";
    return AssetRef<AnimatorController>(
        animtest::parse<AnimatorController>(R"({"parameters": [)" + params + R"(], "layers": )" + layers + "}"));
}

inline bool flag(const Enemy_Controller& e, const char* name) {
    Value v = e.E_Anim ? e.E_Anim->param(name) : Value();
    return v.kind() == Value::Kind::Bool && v.as_bool();
}

// A level world; see the file comment.
struct EnemyWorld : ::testing::Test {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    World w;
    mycontroller* director = nullptr;
    game::LevelID* carrier = nullptr;
    GameObject* player = nullptr;
    std::vector<Ref<GameObject>> spawned_flashes;

    EnemyWorld() {
        game::register_game_types();
        register_stand_ins();
        w.set_store(store.get());
        Enemy_Controller::enemyDeath.clear();
        Enemy_Controller::DroneDeath.clear();
        for (const auto& reg : kAllRegistrations) set_static(reg, Value());

        GameObject& d = w.create_object("GamePlayController");
        d.set_active(false);
        director = d.add_component<mycontroller>();
        director->set_form(game::Form::Robot);
        mycontroller::instance = director;

        GameObject& c = w.create_object("Carrier");
        c.set_active(false);
        carrier = c.add_component<game::LevelID>();
        game::LevelID::instance = carrier;

        player = &w.create_object("PlayerBody");
        player->set_tag("Player");
        auto* map = w.create_object("MiniMap").add_component<MiniMap>();
        map->draw_icons = false;
        map->target = player;
    }
    ~EnemyWorld() override {
        mycontroller::instance = nullptr;
        game::LevelID::instance = nullptr;
        Enemy_Controller::enemyDeath.clear();
        Enemy_Controller::DroneDeath.clear();
        for (const auto& reg : kAllRegistrations) set_static(reg, Value());
    }

    void set_mode(int m) { carrier->modeID = m; }

    // The behaviour registered under `reg`, on its own object, disabled and
    // registered by hand (the object's active flag is what the enemy reads).
    Component& add_registered(const Registration& reg, bool active = true) {
        GameObject& g = w.create_object(std::string(reg.type) + "Host");
        g.set_active(false);
        Component* c = g.add_component(*registry().find(reg.type));
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->set_enabled(false);
        g.set_active(active);
        set_static(reg, Value(static_cast<Object*>(c)));
        return *c;
    }
    void set_mission(int no) {
        Component& h = add_registered(kMissionHandler, false);
        h.type()->field("MissionNo")->set(h, Value(no));
    }
    static void list_enemy(Component& host, const char* list_field, GameObject& enemy) {
        host.type()->field(list_field)->set(host, Value(Value::List{Value(static_cast<Object*>(&enemy))}));
    }

    // A template that records every copy spawned from it.
    AssetRef<Template> recorded_flash(Vec3 own_euler = {0, 0, 0}) {
        return AssetRef<Template>(std::make_shared<CodeTemplate>("Flash", [this, own_euler](GameObject& g) {
            g.transform().set_euler_angles(own_euler);
            spawned_flashes.emplace_back(&g);
        }));
    }

    GameObject& enemy_object(const std::string& name, Vec3 at) {
        GameObject& g = w.create_object(name);
        g.transform().set_position(at);
        return g;
    }

    // A soldier with its state machine and health bar; no navigation agent
    // unless a test adds one.
    Enemy_Controller& soldier(Vec3 at = {0, 0, 5}, const std::string& name = "Soldier") {
        GameObject& g = enemy_object(name, at);
        g.add_component<Animator>()->set_controller(soldier_controller());
        auto* bar = w.create_object("HealthBar", &g.transform()).add_component<Image>();
        auto* e = g.add_component<Enemy_Controller>();
        e->Health_Bar = bar;
        return *e;
    }
    Enemy_Controller& drone(int id, Vec3 at = {0, 10, 5}) {
        GameObject& g = enemy_object("Drone" + std::to_string(id), at);
        auto* e = g.add_component<Enemy_Controller>();
        e->isDrone = true;
        e->id = id;
        return *e;
    }
    Enemy_Controller& passive_target(Vec3 at = {0, 0, 20}) {
        GameObject& g = enemy_object("Target", at);
        auto* e = g.add_component<Enemy_Controller>();
        e->OtherObject = true;
        return *e;
    }

    static void kill(Enemy_Controller& e) { e.Damage(1000); }
};

}  // namespace enemytest
