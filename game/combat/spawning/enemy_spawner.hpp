#pragma once
// The enemies of a rhino-attack level: six kinds spawned a second after the
// level starts, in counts by level, each dead one replaced five seconds
// later by the kind of the latest death until the level's total has been
// spawned. The level is won two seconds after the kills (drones count too)
// reach that total. While the player is near the ground every enemy of the
// list is woken up.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"
#include "game/combat/spawning/spawner_util.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class EnemySpawner : public engine::Behaviour {
public:
    using TemplateRef = engine::AssetRef<engine::Template>;

    // ---- Designer-set ----
    std::vector<int> totalEnemy;
    // Opening counts of enemyTemplates[0] to [5], in this order.
    std::vector<int> mainFaceRhino, rhinoRobot, smartRobot, mech3, dog, crocodile;
    std::vector<TemplateRef> enemyTemplates;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::Text> enemies;
    engine::Ref<engine::GameObject> enemiesObject;

    // ---- Run-time state ----
    int totalEnemies = 0;
    int killedEnemies = 0;  // counted by the dying enemies
    int totalEnemiesSpawned = 0;
    engine::Ref<engine::Transform> currentSpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> enemyList;
    int IDD = 0;

    // The first one created.
    static engine::Ref<EnemySpawner> instance;

    static constexpr double kOpeningDelay = 1;
    static constexpr double kRespawnDelay = 5;
    static constexpr double kCompletionDelay = 2;
    static constexpr float kWakeHeight = 10;  // metres

    // ---- Moments ----
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    // ---- Operations ----
    void ReSwaping(int id);
    void Spawning();
    void SpawningTwo();
    void MissionCompleted();
    bool CheckPlayerPos();
    void OnTheEnemiesNow();

    // ---- Timed sequences ----
    engine::Sequence Respawning();

    // The template that replaces a dead enemy of kind `id`, or nullptr.
    const TemplateRef* replacement_for(int id);

    static void reflect(engine::TypeBuilder<EnemySpawner>& t);

private:
    void opening_wave();
    void spawn_one(const TemplateRef& tmpl);
    combat::TableCheck check_{"EnemySpawner"};
    // Without a total for the level there is nothing to complete.
    bool has_total_ = false;
};

}  // namespace game
