#pragma once
// What the robot and gun shops share: an item's ownership, saved under the
// item's scene object name (so names must be unique across both shops), the
// four objects an entry switches between its locked and owned looks, and the
// stat sliders filled from the designer's tables.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/slider.hpp"

namespace game::shop {

inline constexpr int kLocked = 1;
inline constexpr int kOwned = 2;

// The item's ownership key: 0 never written, 1 locked, 2 owned.
int ownership(const engine::Component& c, const engine::GameObject& item);
// Writes `first` to the item's key when it was never written.
void ensure_ownership(const engine::Component& c, const engine::GameObject& item, int first);

// Owned: the select button shows and the price, buy button and lock hide;
// locked: the other way round. Absent objects are skipped.
void show_ownership(const engine::Ref<engine::GameObject>& select, const engine::Ref<engine::GameObject>& buy,
                    const engine::Ref<engine::GameObject>& locked, const engine::Ref<engine::GameObject>& price,
                    bool owned);

// The four stat sliders (health, power, damage, strength) of a shop, set from
// the designer's tables at `index`. A table without that entry leaves its
// slider as it is and is said on the log once per table.
class StatSliders {
public:
    explicit StatSliders(const char* owner) : owner_(owner) {}
    void show(const std::vector<engine::Ref<engine::Slider>>& sliders, const std::vector<float>& health,
              const std::vector<float>& power, const std::vector<float>& damage, const std::vector<float>& strength,
              int index);

private:
    const char* owner_;
    std::unordered_set<std::string> reported_;
};

// A designer table entry, or nullptr when the index is outside it; the first
// miss of each table is said on the log under `owner`.`table`.
template <class T>
const T* table_entry(const std::vector<T>& table, int index, const char* owner, const char* table_name,
                     std::unordered_set<std::string>& reported);
void report_missing(const char* owner, const char* table_name, int index, std::unordered_set<std::string>& reported);

template <class T>
const T* table_entry(const std::vector<T>& table, int index, const char* owner, const char* table_name,
                     std::unordered_set<std::string>& reported) {
    if (index >= 0 && static_cast<std::size_t>(index) < table.size()) return &table[static_cast<std::size_t>(index)];
    report_missing(owner, table_name, index, reported);
    return nullptr;
}

}  // namespace game::shop
