#pragma once
// Shared by the city tests (a plain struct, so a table of cases can build a
// fresh one per case): a world on a settings store that outlives it (so
// a test can restart the game on the same saved data), a director that never
// runs (its object stays inactive; its score, level table and blast sounds
// are set by hand) and a few builders for what props refer to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/code_template.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/city/change_material_ofthis_object.hpp"
#include "game/city/coin_value.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"

namespace citytest {

using namespace engine;
using game::mycontroller;

constexpr double kFrame = 1.0 / 60.0;

inline AssetRef<Material> material(const char* name) {
    return AssetRef<Material>(std::make_shared<Material>(name, ""));
}

struct City {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    std::unique_ptr<World> world;
    World& w() { return *world; }
    mycontroller* director = nullptr;
    AudioSource* build_blast = nullptr;
    AudioSource* car_blast = nullptr;
    AssetRef<Material> plain = material("Plain");
    AssetRef<Material> damaged = material("Damaged");

    City() {
        game::register_game_types();
        start_game();
    }
    ~City() {
        world.reset();
        clear_statics();
    }
    static void clear_statics() {
        mycontroller::instance = nullptr;
        mycontroller::_buildBlasting = nullptr;
        mycontroller::CarBlasting = nullptr;
        game::coinValue::_instance = nullptr;
        game::LevelID::instance = nullptr;
    }

    // A new run of the game on the same settings store: the old world and
    // everything in it is gone.
    void start_game() {
        world.reset();
        clear_statics();
        world = std::make_unique<World>();
        world->set_store(store.get());
        GameObject& d = w().create_object("GamePlayController");
        d.set_active(false);
        director = d.add_component<mycontroller>();
        mycontroller::instance = director;
        director->scores = {1000};
        build_blast = sound("BuildBlast");
        car_blast = sound("CarBlast");
        mycontroller::_buildBlasting = build_blast;
        mycontroller::CarBlasting = car_blast;
    }

    // Plays level `id` (the director reads the carrier's level).
    void play_level(int id) {
        GameObject& c = w().create_object("Carrier");
        c.set_active(false);
        auto* carrier = c.add_component<game::LevelID>();
        carrier->ID = id;
        game::LevelID::instance = carrier;
    }

    AudioSource* sound(const std::string& name) {
        auto* s = w().create_object(name).add_component<AudioSource>();
        s->play_on_awake = false;
        ToneDesc d;
        d.length = 5;
        d.sample_rate = 8000;
        s->clip = AssetRef<AudioClip>(generate_clip(name, d));
        return s;
    }

    // An object that is built inactive, so its behaviours' fields can be
    // set before they are enabled, as a scene load does.
    GameObject& parked(const std::string& name, Transform* parent = nullptr) {
        GameObject& g = w().create_object(name, parent);
        g.set_active(false);
        return g;
    }

    // The prop's look: a renderer in the plain material and the changer
    // that swaps it for the damaged one.
    MeshRenderer* give_look(GameObject& g) {
        auto* r = g.add_component<MeshRenderer>();
        r->set_shared_materials({plain});
        g.add_component<game::changeMaterialOfthisObject>()->_mat = {damaged};
        return r;
    }
    bool looks_damaged(const GameObject& g) const {
        auto* r = g.get_component<MeshRenderer>();
        return r && r->shared_materials() == std::vector<AssetRef<Material>>{damaged};
    }

    // The HUD coin counter with its text.
    game::coinValue* coin_counter() {
        GameObject& g = parked("Coins");
        g.add_component<Text>();
        auto* c = g.add_component<game::coinValue>();
        g.set_active(true);
        return c;
    }

    // A template whose copies are kept in `into`.
    static AssetRef<Template> recorded(const std::string& name, std::vector<Ref<GameObject>>& into) {
        return AssetRef<Template>(
            std::make_shared<CodeTemplate>(name, [&into](GameObject& g) { into.emplace_back(&g); }));
    }

    void run_for(double seconds) {
        const double until = w().time().now + seconds;
        while (w().time().now + 1e-9 < until) w().step(kFrame);
    }
    // Hits until the prop breaks (or is gone); false if it never did.
    static bool break_it(Behaviour& b);
    int log_count(const std::string& text) {
        int n = 0;
        for (auto& l : w().log().lines()) n += l.text == text;
        return n;
    }
};

// The prop hit call, through the names the weapons and scene events use:
// a prop that can still be hit gets `_yesHit` and its `_update()`.
inline bool field_bool(const Behaviour& b, const char* name) {
    const FieldInfo* f = b.type() ? b.type()->field(name) : nullptr;
    EXPECT_NE(f, nullptr) << b.type_name() << "." << name << " is not registered";
    return f && f->get(b).as_bool();
}
inline void hit(Behaviour& b) {
    ASSERT_NE(b.type(), nullptr);
    if (field_bool(b, "_canthit")) return;
    const FieldInfo* yes = b.type()->field("_yesHit");
    const OpInfo* update = b.type()->op("_update");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(update, nullptr);
    ASSERT_EQ(yes->set(b, Value(true)), "");
    update->call(b, Value());
}

inline bool City::break_it(Behaviour& b) {
    Ref<Behaviour> alive(&b);
    for (int n = 0; n < 10; ++n) {
        if (!alive || field_bool(b, "_canthit")) return true;
        hit(b);
    }
    return !alive || field_bool(b, "_canthit");
}

}  // namespace citytest
