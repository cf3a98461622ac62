#pragma once
// The enemies of challenge and time-limit levels: eight kinds spawned a
// second after the level starts, in counts by level, each dead one replaced
// five seconds later by the kind of the latest death until the level's
// target score is reached. While the player is near the ground every enemy
// of the list is woken up (a soldier beyond its leash puts itself away).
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

class RampageModeSpawner : public engine::Behaviour {
public:
    using TemplateRef = engine::AssetRef<engine::Template>;

    // ---- Designer-set: counts by level ----
    std::vector<int> simpleRobotNo1, simpleRobotNo2, simpleRobotNo3;
    std::vector<int> mechRobot1, mechRobot2, mechRobot3;
    std::vector<int> dogNo, crocodileNo;
    // ---- Designer-set: templates and places ----
    std::vector<TemplateRef> simpleRobot, mechRobot;
    TemplateRef dog, crocodile;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;

    // ---- Run-time state ----
    engine::Ref<engine::Transform> spawnPoint;
    std::vector<engine::Ref<engine::GameObject>> enemyList;
    int IDD = 0;

    // The last one created.
    static engine::Ref<RampageModeSpawner> instance;

    static constexpr double kOpeningDelay = 1;
    static constexpr double kRespawnDelay = 5;
    static constexpr float kWakeHeight = 5;  // metres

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
    bool CheckPlayerPos();
    void OnTheEnemiesNow();

    // ---- Timed sequences ----
    engine::Sequence Respawning();

    // The template that replaces a dead enemy of kind `id`, or nullptr (an id
    // without a kind here, or a template table too short).
    const TemplateRef* replacement_for(int id);

    static void reflect(engine::TypeBuilder<RampageModeSpawner>& t);

private:
    void opening_wave();
    void spawn_one(const TemplateRef& tmpl);
    combat::TableCheck check_{"RampageModeSpawner"};
};

}  // namespace game
