#pragma once
// Registration of the navigation component types (NavAgent, NavMeshSource).

namespace engine {

void register_nav_types();

}  // namespace engine
