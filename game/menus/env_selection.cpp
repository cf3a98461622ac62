#include "game/menus/env_selection.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/button.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {
// Level key above which environment k opens, in modes 0..3; and the
// open-world mission whose completion opens it.
constexpr int kLevelAbove[3] = {3, 8, 18};
constexpr int kMission[3] = {2, 5, 7};
}  // namespace

void EnvSelection::on_enable() {
    const Mode m = mode();
    const std::string key = level_key(m);
    for (std::size_t k = 0; k < 3 && k < Locks.size(); ++k) {
        bool open = false;
        if (m == Mode::OpenWorld)
            // Completing a mission writes 1 under its key.
            open = read_int(*this, keys::open_world_level(kMission[k])) != 0;
        else if (!key.empty())
            open = read_int(*this, key) > kLevelAbove[k];
        if (open) set_active(Locks[k], false);
    }
}

void EnvSelection::SelectEnv(int No) {
    write_int(*this, keys::kWeather, No);
    if (NextBtn)
        if (auto* b = NextBtn->get_component<engine::Button>()) b->interactable = true;
}

void EnvSelection::reflect(engine::TypeBuilder<EnvSelection>& t) {
    t.field("Locks", &EnvSelection::Locks);
    t.field("NextBtn", &EnvSelection::NextBtn);
    t.op("SelectEnv", &EnvSelection::SelectEnv);
}

}  // namespace game
