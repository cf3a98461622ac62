#pragma once
// The drones around a flying player: one per template in FlyingEnemies,
// each at its slot (the matching child of the tracked player's
// "FlyingSpawn"), spawned 1.3 s after the controller starts. A dead drone
// is replaced at once in its slot. Switching the controller back on wakes
// the drones it keeps.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"
#include "game/combat/spawning/spawner_util.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class DRONEScONTROLLER : public engine::Behaviour {
public:
    using TemplateRef = engine::AssetRef<engine::Template>;

    // ---- Designer-set ----
    // Slot i spawns FlyingEnemies[i].
    std::vector<TemplateRef> FlyingEnemies;

    // ---- Run-time state ----
    std::vector<engine::Ref<engine::GameObject>> dronesList;

    static engine::Ref<DRONEScONTROLLER> DroneInstance;

    static constexpr double kFirstSpawnDelay = 1.3;
    static constexpr int kSlots = 3;

    // ---- Moments ----
    void on_enable() override;
    void on_disable() override;
    void start() override;

    // ---- Operations ----
    void Respawn(int id);

    // ---- Timed sequences ----
    engine::Sequence StartSpawn();

    static void reflect(engine::TypeBuilder<DRONEScONTROLLER>& t);

private:
    // Spawns FlyingEnemies[slot] at its slot and keeps it in the list.
    void spawn_slot(int slot);
    combat::TableCheck check_{"DRONEScONTROLLER"};
};

}  // namespace game
