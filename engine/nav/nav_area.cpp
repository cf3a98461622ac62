/*
 * Keeps one process-wide table of area names and path costs, filled with three built-in areas on
 * first use. A slot with an empty name is free, so lookups and definitions turn empty names away
 * before they scan. Cost changes raise a revision number, which the navigation system compares to
 * know when its filters are out of date.
 */
#include "engine/nav/nav_area.hpp"

#include <algorithm>
#include <array>

namespace engine {

namespace {

struct AreaTable {
    std::array<std::string, kNavMaxAreas> names;
    std::array<float, kNavMaxAreas> costs{};
    int revision = 0;
    AreaTable() {
        costs.fill(1.0f);
        names[kNavAreaWalkable] = "Walkable";
        names[kNavAreaNotWalkable] = "Not Walkable";
        names[kNavAreaJump] = "Jump";
        costs[kNavAreaJump] = 2.0f;
    }
};

AreaTable& table() {
    static AreaTable t;
    return t;
}

}  // namespace

int nav_area_index(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = table().names;
    for (int i = 0; i < kNavMaxAreas; ++i)
        if (names[i] == name) return i;
    return -1;
}

int nav_area_mask(std::string_view name) {
    int i = nav_area_index(name);
    // "Jump" has index 2, so its mask is 1 << 2 = 4.
    return i < 0 ? 0 : 1 << i;
}

int define_nav_area(std::string name, float cost) {
    if (name.empty()) return -1;
    // An existing area keeps its cost; `cost` is ignored here.
    if (int i = nav_area_index(name); i >= 0) return i;
    auto& t = table();
    for (int i = 0; i < kNavMaxAreas; ++i) {
        if (!t.names[i].empty()) continue;
        t.names[i] = std::move(name);
        set_nav_area_cost(i, cost);
        return i;
    }
    return -1;
}

const std::string& nav_area_name(int index) {
    static const std::string none;
    if (index < 0 || index >= kNavMaxAreas) return none;
    return table().names[index];
}

float nav_area_cost(int index) {
    if (index < 0 || index >= kNavMaxAreas) return 1.0f;
    return table().costs[index];
}

void set_nav_area_cost(int index, float cost) {
    if (index < 0 || index >= kNavMaxAreas) return;
    auto& t = table();
    // A NaN cost also becomes 1, because std::max keeps its first argument when the comparison is
    // false.
    t.costs[index] = std::max(1.0f, cost);
    ++t.revision;
}

int nav_area_revision() { return table().revision; }

}  // namespace engine
