#include "engine/kits/crowd/crowd_types.hpp"

#include "engine/engine_types.hpp"
#include "engine/kits/crowd/crowd_spawner.hpp"
#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/kits/crowd/pedestrian_path.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_crowd_kit_types() {
    // NavAgent and Animator first: a Pedestrian adds and reads them.
    register_engine_types();
    auto& r = registry();
    r.add<PedestrianPath, Behaviour>("PedestrianPath");
    r.add<Pedestrian, Behaviour>("Pedestrian");
    r.add<CrowdSpawner, Behaviour>("CrowdSpawner");
}

}  // namespace engine
