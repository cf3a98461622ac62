#pragma once
// Shared by the shop tests (a plain struct, so a table of cases builds a
// fresh one per case): a world on an in-memory settings store, the shops'
// statics cleared, and builders for the objects a shop entry switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/city/coin_value.hpp"
#include "game/game_types.hpp"
#include "game/menus/car_selection.hpp"
#include "game/menus/gun_selection.hpp"
#include "game/menus/gun_values.hpp"
#include "game/menus/popup_script.hpp"
#include "game/menus/selection_values.hpp"
#include "game/state/level_id.hpp"

namespace shoptest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// The four objects of an entry's look.
struct Look {
    GameObject* select = nullptr;
    GameObject* buy = nullptr;
    GameObject* locked = nullptr;
    GameObject* price = nullptr;

    // Owned: only the select button; locked: everything but it.
    [[nodiscard]] bool owned() const {
        return select->active_self() && !buy->active_self() && !locked->active_self() && !price->active_self();
    }
    [[nodiscard]] bool locked_look() const {
        return !select->active_self() && buy->active_self() && locked->active_self() && price->active_self();
    }
};

struct Shop {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    std::unique_ptr<World> world = std::make_unique<World>();
    World& w() { return *world; }

    Shop() {
        game::register_game_types();
        clear_statics();
        world->set_store(store.get());
    }
    ~Shop() {
        world.reset();
        clear_statics();
    }
    static void clear_statics() {
        game::carSelection::carID = 0;
        game::carSelection::_carSelected = 0;
        game::gunSelection::_gunSelected = 1;
        game::gunValues::_gunSelected = 0;
        game::LevelID::instance = nullptr;
        game::coinValue::_instance = nullptr;
    }

    // Built inactive, so fields can be set before the behaviours wake, as
    // a scene load does.
    GameObject& parked(const std::string& name, GameObject* parent = nullptr) {
        GameObject& g = w().create_object(name, parent ? &parent->transform() : nullptr);
        g.set_active(false);
        return g;
    }
    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        return w().create_object(name, parent ? &parent->transform() : nullptr);
    }

    // An entry's look as four children of `entry`; the select one is a button.
    Look look(GameObject& entry) {
        Look l;
        l.select = &object("Select", &entry);
        l.select->add_component<Button>();
        l.buy = &object("Buy", &entry);
        l.locked = &object("Locked", &entry);
        l.price = &object("Price", &entry);
        return l;
    }

    std::vector<Slider*> sliders(const std::string& prefix) {
        std::vector<Slider*> s;
        for (const char* stat : {"Health", "Power", "Damage", "Strength"}) {
            auto* slider = object(prefix + stat).add_component<Slider>();
            slider->set_max_value(1000);
            s.push_back(slider);
        }
        return s;
    }
    static std::vector<float> values(const std::vector<Slider*>& s) {
        std::vector<float> v;
        for (auto* slider : s) v.push_back(slider->value());
        return v;
    }

    game::LevelID* carrier() {
        GameObject& c = parked("Carrier");
        auto* carrier = c.add_component<game::LevelID>();
        c.set_active(true);
        return carrier;
    }

    // The menu's coin counter with its coin and gem texts.
    game::coinValue* coin_counter() {
        GameObject& g = parked("Coins");
        g.add_component<Text>();
        auto* c = g.add_component<game::coinValue>();
        c->DiamondText = object("Gems").add_component<Text>();
        g.set_active(true);
        return c;
    }

    int log_count(const std::string& text) {
        int n = 0;
        for (const auto& l : w().log().lines()) n += l.text == text;
        return n;
    }
};

}  // namespace shoptest
