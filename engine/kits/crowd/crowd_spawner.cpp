/*
 * Places walkers along a path once at start, or again whenever spawn() is called; a further call
 * adds to the crowd and to spawned_ rather than replacing them.
 */
#include "engine/kits/crowd/crowd_spawner.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void CrowdSpawner::start() { spawn(); }

int CrowdSpawner::spawn() {
    PedestrianPath* p = path.get();
    if (!p) p = get_component<PedestrianPath>();
    const GameObject* copy_of = original.get();
    // An empty path is refused here because the loop below draws an index from its points.
    if (!p || p->count() == 0 || (!walker && !copy_of)) {
        log_warning("CrowdSpawner on \"" + game_object().name() + "\": no path or no walker to spawn");
        return 0;
    }
    Random& rnd = world().random();
    const int n = p->count();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        // A random spot on a random leg of the route, so the crowd starts
        // spread out rather than bunched at the markers.
        const int a = rnd.index(n);
        int dir = 1;
        int b = p->next(a, dir);
        // Where the route has no next point, the leg shrinks to the point itself and the walker
        // starts exactly there.
        if (b < 0) b = a;
        const Vec3 at = lerp(p->point(a), p->point(b), rnd.value());
        GameObject* g = walker ? world().instantiate(*walker.get(), at, Quat::identity(), transform().parent())
                               : world().instantiate(*copy_of, at, Quat::identity(), transform().parent());
        if (!g) continue;
        // A copy of an inactive original has to be switched on. The path can follow afterwards,
        // since Pedestrian's on_enable only marks that a route is needed and its update looks for
        // one.
        if (!g->active_self()) g->set_active(true);
        if (auto* ped = g->get_component<Pedestrian>()) ped->path = p;
        spawned_.emplace_back(g);
        ++made;
    }
    return made;
}

void CrowdSpawner::reflect(TypeBuilder<CrowdSpawner>& t) {
    t.field("walker", &CrowdSpawner::walker);
    t.field("original", &CrowdSpawner::original);
    t.field("path", &CrowdSpawner::path);
    t.field("count", &CrowdSpawner::count);
    t.op("Spawn", &CrowdSpawner::spawn);
}

}  // namespace engine
