#pragma once
// What the enemy spawners share: their designer tables read by level or by
// kind with a missing entry said once, a copy of a template placed at a
// random spawn point, and the player's height that wakes the enemies.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
class World;
}

namespace game::combat {

using TemplateRef = engine::AssetRef<engine::Template>;
using SpawnPoints = std::vector<engine::Ref<engine::Transform>>;
using EnemyList = std::vector<engine::Ref<engine::GameObject>>;

// A spawner's designer tables: an index past a table's end is logged once
// (a spawner asks at every death) and the step skipped.
class TableCheck {
public:
    explicit TableCheck(const char* owner) : owner_(owner) {}

    template <class T>
    const T* entry(const std::vector<T>& table, int index, const char* table_name) {
        if (index >= 0 && static_cast<std::size_t>(index) < table.size())
            return &table[static_cast<std::size_t>(index)];
        report(table_name, "has no entry for index " + std::to_string(index));
        return nullptr;
    }
    // Says `what` about `table_name`, the first time it is said only.
    void report(const char* table_name, const std::string& what);

private:
    const char* owner_;
    std::unordered_set<std::string> reported_;
};

// Spawns a copy of `tmpl` at a point drawn uniformly from the present
// entries of `points`, with the point's position and rotation, and returns
// it (nullptr when there is no template, no point or the template is bad).
// `chosen` keeps the point drawn. A copy whose point another enemy stands
// on is moved aside (keep_apart).

engine::GameObject* spawn_at_random_point(engine::World& world, const TemplateRef& tmpl, const SpawnPoints& points,
                                          engine::Ref<engine::Transform>& chosen, TableCheck& check,
                                          const char* points_name);

// Moves a freshly spawned enemy off its spot when another enemy's body is
// there: to the nearest clear spot on the walkable navigation mesh, in rings
// of its navigation agent's width around where it stands. Enemies spawned
// into one another stay inside each other until the crowd pushes them apart,
// which costs every physics pair they are in; one that finds no clear spot
// within a few rings stays where it is.
void keep_apart(engine::World& world, engine::GameObject& copy);

// The director's spawn layout: 0 and 1 are the two layouts that spawn; any
// other value, or no director, spawns nothing (false).
bool spawning_layout(int& layout);

// True while the body the minimap tracks is below `height` metres (world
// height); false without a tracked body.
bool player_below(engine::World& world, float height);

// Activates every enemy in the list that still exists.
void activate_all(const EnemyList& list);

}  // namespace game::combat
