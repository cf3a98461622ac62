#pragma once
// Named navigation areas. Every polygon of the navigation mesh belongs to one
// area; queries and agents name the areas they may use with a bit mask
// (bit i = area i). "Walkable", "Not Walkable" and "Jump" always exist, as
// content expects; a project may define more, up to kNavMaxAreas.
#include <string>
#include <string_view>

namespace engine {

constexpr int kNavMaxAreas = 16;
// Every area.
constexpr int kNavAllAreas = -1;

constexpr int kNavAreaWalkable = 0;
constexpr int kNavAreaNotWalkable = 1;
constexpr int kNavAreaJump = 2;

// Index of the named area, or -1 when no area has that name.
int nav_area_index(std::string_view name);
// Mask bit of the named area, or 0 when no area has that name (a mask of 0
// matches nothing, so a misspelt area finds nothing rather than everything).
int nav_area_mask(std::string_view name);
// Defines an area (or returns the existing one of that name). -1 when every
// slot is taken or the name is empty.
int define_nav_area(std::string name, float cost = 1.0f);
// Name of an area index; empty for an unused or out-of-range index.
const std::string& nav_area_name(int index);
// Path cost per metre through the area (at least 1 for the searches to stay
// admissible, so lower values are raised to 1).
float nav_area_cost(int index);
void set_nav_area_cost(int index, float cost);
// Grows whenever a cost changes, so filters built earlier know to refresh.
int nav_area_revision();

}  // namespace engine
