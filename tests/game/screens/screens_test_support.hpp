#pragma once
// Shared by the level end screen tests (a plain struct, so a table of cases
// can build a fresh one per case): a world on an in-memory settings store
// that can be restarted on the same saved data, a director that never runs
// (its object stays inactive; its tables and references are set by hand), a
// selection carrier, a scene source that knows "_gamePlay" and "_mainPage"
// (each an empty scene, so a load's arrival is seen in the active scene),
// and real-time frames at time scale 0.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/screens/coins_manager.hpp"
#include "game/state/level_id.hpp"
#include "../stand_ins.hpp"

namespace screenstest {

using namespace engine;
using game::mycontroller;

constexpr double kFrame = 1.0 / 60.0;

// Scenes by name, each built as one empty root named after it.
class Scenes : public SceneSource {
public:
    std::set<std::string> known = {"_gamePlay", "_mainPage"};
    // Runs as a scene is built: the old scene is still whole, as the player
    // last saw it.
    std::function<void()> on_build;
    std::string scene_at(int index) const override { return index == 1 ? "_mainPage" : ""; }
    std::string prepare_scene(const std::string& name, std::shared_ptr<void>& prepared) override {
        if (!known.count(name)) return "scenes/" + name + ".json: no such scene";
        prepared = std::make_shared<std::string>(name);
        return {};
    }
    std::string build_scene(World& world, const std::shared_ptr<void>& prepared,
                            std::vector<GameObject*>& roots) override {
        if (on_build) on_build();
        roots.push_back(&world.create_object("Root of " + *static_cast<std::string*>(prepared.get())));
        return {};
    }
};

struct Screens {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    Scenes scenes;
    std::unique_ptr<World> world;
    World& w() { return *world; }
    mycontroller* director = nullptr;
    game::LevelID* carrier = nullptr;

    Screens() {
        game::register_game_types();
        game_test::register_stand_ins();
        start_game();
    }
    ~Screens() {
        world.reset();
        clear_statics();
        engine::audio::set_global_volume(1);
    }
    static void clear_statics() {
        mycontroller::instance = nullptr;
        mycontroller::_lvlFailed = nullptr;
        game::LevelID::instance = nullptr;
        game::CoinsManager::Instance = nullptr;
        game_test::StandInMissionHandler::OpenWorldInstance = nullptr;
    }

    // A new run of the game on the same saved data.
    void start_game() {
        world.reset();
        clear_statics();
        world = std::make_unique<World>();
        world->set_store(store.get());
        world->set_scene_source(&scenes);
        GameObject& d = parked("GamePlayController");
        director = d.add_component<mycontroller>();
        mycontroller::instance = director;
        GameObject& c = parked("Carrier");
        carrier = c.add_component<game::LevelID>();
        game::LevelID::instance = carrier;
    }
    void play_level(int mode, int id) {
        carrier->modeID = mode;
        carrier->ID = id;
    }

    // Built inactive, so fields can be set before the behaviours wake.
    GameObject& parked(const std::string& name, Transform* parent = nullptr) {
        GameObject& g = w().create_object(name, parent);
        g.set_active(false);
        return g;
    }
    GameObject& shown(const std::string& name) { return w().create_object(name); }
    Text* text(const std::string& name) { return w().create_object(name).add_component<Text>(); }
    AudioSource* sound(const std::string& name, double length = 5) {
        auto* s = w().create_object(name).add_component<AudioSource>();
        s->play_on_awake = false;
        s->clip = clip(name, length);
        return s;
    }
    static AssetRef<AudioClip> clip(const std::string& name, double length = 5) {
        ToneDesc d;
        d.length = length;
        d.sample_rate = 8000;
        return AssetRef<AudioClip>(generate_clip(name, d));
    }

    int pref(const std::string& key) { return store->get_int(key); }
    void set_pref(const std::string& key, int v) { store->set_int(key, v); }

    // Frames of real time; the game time stands still at time scale 0.
    void run_real(double seconds) {
        const double until = w().time().real_now + seconds;
        while (w().time().real_now + 1e-9 < until) w().step(kFrame);
    }
    void run_real_until(double real_now) {
        while (w().time().real_now + 1e-9 < real_now) w().step(kFrame);
    }
    int log_count(const std::string& text) {
        int n = 0;
        for (auto& l : w().log().lines()) n += l.text == text;
        return n;
    }
    bool logged_containing(const std::string& part) {
        for (auto& l : w().log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace screenstest
