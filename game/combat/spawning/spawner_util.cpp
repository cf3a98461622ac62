#include "game/combat/spawning/spawner_util.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "game/director/mycontroller.hpp"

namespace game::combat {

void TableCheck::report(const char* table_name, const std::string& what) {
    std::string line = std::string(owner_) + "." + table_name + " " + what;
    if (!reported_.insert(line).second) return;
    engine::log_error(line);
}

engine::GameObject* spawn_at_random_point(engine::World& world, const TemplateRef& tmpl, const SpawnPoints& points,
                                          engine::Ref<engine::Transform>& chosen, TableCheck& check,
                                          const char* points_name) {
    if (!tmpl) return nullptr;
    // A point removed from the scene is no place to appear; the draw is
    // uniform over the points that are left.
    std::vector<engine::Transform*> present;
    present.reserve(points.size());
    for (const auto& p : points)
        if (p) present.push_back(p.get());
    if (present.empty()) {
        check.report(points_name, "has no spawn point");
        return nullptr;
    }
    engine::Transform* point = present[static_cast<std::size_t>(world.random().index(static_cast<int>(present.size())))];
    chosen = point;
    return world.instantiate(*tmpl.get(), point->position(), point->rotation());
}

bool spawning_layout(int& layout) {
    const mycontroller* d = mycontroller::instance.get();
    if (!d || (d->spawningID != 0 && d->spawningID != 1)) return false;
    layout = d->spawningID;
    return true;
}

bool player_below(engine::World& world, float height) {
    const engine::GameObject* player = engine::minimap::tracked_player(world);
    return player && player->transform().position().y < height;
}

void activate_all(const EnemyList& list) {
    for (const auto& e : list)
        if (e) e->set_active(true);
}

}  // namespace game::combat
