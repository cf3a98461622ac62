#pragma once
// A world for the player-damage tests: a director that never runs (its
// object stays inactive) registered by hand with the HUD pieces the damage
// code reads, an optional selection carrier, and the enemy spawners (on
// inactive objects, so they only hold their lists) whose lists a death
// switches off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/core/world.hpp"
#include "engine/data/code_template.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"
#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/game/stand_ins.hpp"

namespace combat_test {

using namespace engine;
using game::mycontroller;

constexpr double kFrame = 1.0 / 60.0;

inline void register_types() {
    // The game's own first, so a real spawner takes its name before any
    // stand-in could.
    game::register_game_types();
    game_test::register_stand_ins();
}

struct CombatWorld : ::testing::Test {
    World w;
    mycontroller* director = nullptr;
    GameObject* sounds = nullptr;
    std::vector<std::string> spawners_set;

    CombatWorld() {
        register_types();
        GameObject& d = w.create_object("GamePlayController");
        d.set_active(false);
        director = d.add_component<mycontroller>();
        mycontroller::instance = director;
        // The director's sources live elsewhere in a scene; an inactive
        // object could not play them.
        sounds = &w.create_object("Sounds");
    }
    ~CombatWorld() override {
        mycontroller::instance = nullptr;
        mycontroller::_lvlFailed = nullptr;
        mycontroller::_lvlfailedSnd = nullptr;
        game::LevelID::instance = nullptr;
        for (const auto& s : spawners_set)
            if (const TypeInfo* info = registry().find(s)) info->static_ref("instance")->set(Value());
    }

    void run_for(double seconds) {
        const double until = w.time().now + seconds;
        while (w.time().now + 1e-9 < until) w.step(kFrame);
    }

    int log_count(const std::string& text) {
        int n = 0;
        for (auto& l : w.log().lines()) n += l.text == text;
        return n;
    }

    // A selection carrier in `mode`, registered by hand.
    void carrier(int mode) {
        GameObject& c = w.create_object("LevelID");
        c.set_active(false);
        auto* id = c.add_component<game::LevelID>();
        id->modeID = mode;
        game::LevelID::instance = id;
    }

    // The spawner registered as `type`, on an inactive object, holding
    // `count` active enemies, which it returns.
    std::vector<GameObject*> spawner(const std::string& type, int count) {
        std::vector<GameObject*> enemies;
        const TypeInfo* info = registry().find(type);
        if (!info) {
            ADD_FAILURE() << type << " is not registered";
            return enemies;
        }
        GameObject& host = w.create_object(type);
        host.set_active(false);
        Component* s = host.add_component(*info);
        Value::List list;
        for (int i = 0; i < count; ++i) {
            GameObject& e = w.create_object(type + "Enemy" + std::to_string(i));
            enemies.push_back(&e);
            list.emplace_back(static_cast<Object*>(&e));
        }
        const FieldInfo* field = info->field("enemyList");
        const StaticInfo* reg = info->static_ref("instance");
        if (!field || !reg || !field->set(*s, Value(std::move(list))).empty()) {
            ADD_FAILURE() << type << ".enemyList does not take scene objects";
            return enemies;
        }
        reg->set(Value(static_cast<Object*>(s)));
        spawners_set.push_back(type);
        return enemies;
    }

    AudioSource& sound(const std::string& name) {
        GameObject& g = w.create_object(name, &sounds->transform());
        auto* a = g.add_component<AudioSource>();
        a->play_on_awake = false;
        ToneDesc d;
        d.length = 3;
        d.sample_rate = 8000;
        a->clip = AssetRef<AudioClip>(generate_clip(name, d));
        return *a;
    }

    // A template whose every spawned copy is recorded.
    static AssetRef<Template> recorded(const std::string& name, std::vector<Ref<GameObject>>& into) {
        return AssetRef<Template>(
            std::make_shared<CodeTemplate>(name, [&into](GameObject& g) { into.emplace_back(&g); }));
    }

    // A state machine with the given bool parameters.
    static AssetRef<AnimatorController> bools(std::initializer_list<const char*> names) {
        std::string params;
        for (const char* n : names)
            params += std::string(params.empty() ? "" : ", ") + R"({"name": ")" + n + R"(", "type": "bool"})";
        return AssetRef<AnimatorController>(animtest::parse<AnimatorController>(
            R"({"parameters": [)" + params + R"(], "layers": [{"name": "Base", "default": "Idle", "states": [)" +
            R"({"name": "Idle", "clip": {"length": 1, "loop": true}}]}]})"));
    }

    // The director's drowning panel with its meter under it, hidden.
    Image* drowning_hud() {
        GameObject& panel = w.create_object("Drowning");
        panel.set_active(false);
        GameObject& fill = w.create_object("Fill", &panel.transform());
        auto* image = fill.add_component<Image>();
        director->dROWNING = &panel;
        director->drowningfill = &fill;
        return image;
    }
};

}  // namespace combat_test
