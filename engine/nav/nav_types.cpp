#include "engine/nav/nav_types.hpp"

#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_nav_types() {
    // Behaviour must be registered first to be the base; this is a no-op
    // when it already is.
    register_engine_types();
    auto& r = registry();
    r.add<NavAgent, Behaviour>("NavAgent");
    r.add<NavMeshSource, Behaviour>("NavMeshSource");
}

}  // namespace engine
