// World's spawning of template copies, defined with the templates so the
// frame loop needs no scene data (declared in engine/core/world.hpp).
#include "engine/core/world.hpp"
#include "engine/data/asset.hpp"

namespace engine {

GameObject* World::instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    std::string err;
    GameObject* g = nullptr;
    {
        BuildScope scope(*this);
        g = tmpl.build(*this, parent, err);
        if (g) {
            g->transform().set_position(position);
            g->transform().set_rotation(rotation);
        }
    }
    if (!g) {
        log_error("Template \"" + tmpl.name() + "\" could not be spawned: " + err);
        return nullptr;
    }
    activate_built({g});
    return g;
}

GameObject* World::instantiate(const Template& tmpl, Transform* parent) {
    std::string err;
    GameObject* g = nullptr;
    {
        BuildScope scope(*this);
        g = tmpl.build(*this, parent, err);
    }
    if (!g) {
        log_error("Template \"" + tmpl.name() + "\" could not be spawned: " + err);
        return nullptr;
    }
    activate_built({g});
    return g;
}

}  // namespace engine
