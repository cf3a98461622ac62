#include "engine/nav/nav_types.hpp"

#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_nav_types() {
    // Behaviour must be registered first to be the base.
    register_core_types();
    auto& r = registry();
    r.add<NavAgent, Behaviour>("NavAgent");
    r.add<NavMeshSource, Behaviour>("NavMeshSource");
}

}  // namespace engine
