#include "game/combat/spawning/spawner_util.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/director/mycontroller.hpp"

namespace game::combat {

namespace {

// Room left between two neighbours' bodies, and how far from its point a
// crowded spawn may look for a free spot (rings of neighbours' width).
constexpr float kSpawnGap = 0.3f;
constexpr int kSpawnRings = 6;

bool is_part_of(const engine::GameObject& g, const engine::GameObject& root) {
    for (const engine::Transform* t = &g.transform(); t; t = t->parent())
        if (&t->game_object() == &root) return true;
    return false;
}

// Whether another enemy's solid body is within `radius` of the spot (at
// body height), the copy's own colliders left out.
bool enemy_near(engine::World& world, engine::Vec3 spot, float radius, const engine::GameObject& copy) {
    const engine::Vec3 centre = spot + engine::Vec3{0, radius + kSpawnGap, 0};
    for (engine::Collider* c : engine::physics::overlap_sphere(world, centre, radius + kSpawnGap)) {
        const engine::GameObject& g = c->game_object();
        if (!is_part_of(g, copy) && g.get_component_in_parent<Enemy_Controller>()) return true;
    }
    return false;
}

}  // namespace

void keep_apart(engine::World& world, engine::GameObject& copy) {
    const engine::NavAgent* agent = copy.get_component<engine::NavAgent>();
    const float r = agent ? agent->radius : 0.5f;
    const engine::Vec3 point = copy.transform().position();
    if (!enemy_near(world, point, r, copy)) return;
    // Ring k holds 6k spots k body widths out; the first that is clear and
    // on the walkable mesh is where the copy stands.
    auto& nav = world.system<engine::NavSystem>();
    const float width = 2 * r + kSpawnGap;
    for (int ring = 1; ring <= kSpawnRings; ++ring) {
        const int spots = 6 * ring;
        for (int i = 0; i < spots; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(spots);
            const engine::Vec3 spot = point + engine::Vec3{std::cos(a), 0, std::sin(a)} * (width * ring);
            const engine::NavHit hit = nav.sample_position(spot, width * 0.5f);
            if (!hit.found || enemy_near(world, hit.position, r, copy)) continue;
            copy.transform().set_position(hit.position);
            // The next copy's search must see this one where it now stands.
            engine::physics::sync_transforms(world);
            return;
        }
    }
    // Nowhere clear near the point: it stays there, and the crowd parts it.
}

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
    engine::GameObject* copy = world.instantiate(*tmpl.get(), point->position(), point->rotation());
    if (copy) keep_apart(world, *copy);
    return copy;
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
