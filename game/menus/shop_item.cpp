/*
 * Reads and writes an item's ownership number under the item's own name, switches an entry's four
 * objects between the owned and the locked look, and copies one row of the stat tables onto the
 * sliders. StatSliders::show goes through table_entry, which turns to report_missing when the
 * index lies outside a table. The set handed along on that path remembers which tables have
 * already been named on the log.
 */
#include "game/menus/shop_item.hpp"

#include "engine/core/log.hpp"
#include "game/state/scene_steps.hpp"

namespace game::shop {

int ownership(const engine::Component& c, const engine::GameObject& item) { return steps::read_int(c, item.name()); }

void ensure_ownership(const engine::Component& c, const engine::GameObject& item, int first) {
    if (ownership(c, item) == 0) steps::write_int(c, item.name(), first);
}

void show_ownership(const engine::Ref<engine::GameObject>& select, const engine::Ref<engine::GameObject>& buy,
                    const engine::Ref<engine::GameObject>& locked, const engine::Ref<engine::GameObject>& price,
                    bool owned) {
    steps::set_active(select, owned);
    steps::set_active(price, !owned);
    steps::set_active(buy, !owned);
    steps::set_active(locked, !owned);
}

void report_missing(const char* owner, const char* table_name, int index, std::unordered_set<std::string>& reported) {
    // A table name already in the set ends the call, so a miss at index 7 after one at index 6 of
    // the same table adds no second line.
    if (!reported.insert(table_name).second) return;
    engine::log_error(std::string(owner) + "." + table_name + " has no entry for index " + std::to_string(index));
}

void StatSliders::show(const std::vector<engine::Ref<engine::Slider>>& sliders, const std::vector<float>& health,
                       const std::vector<float>& power, const std::vector<float>& damage,
                       const std::vector<float>& strength, int index) {
    struct Stat {
        const std::vector<float>& table;
        const char* name;
    };
    const Stat stats[] = {{health, "health"}, {power, "power"}, {damage, "damage"}, {strength, "strength"}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The lookup comes before the slider check, so a table that is too short is logged even
        // when its slider is absent.
        const float* v = table_entry(stats[i].table, index, owner_, stats[i].name, reported_);
        if (!v || i >= sliders.size() || !sliders[i]) continue;
        sliders[i]->set_value(*v);
    }
}

}  // namespace game::shop
