#pragma once
// Stand-ins for the registered behaviours of subsystems a test build may not
// have yet (the spawners, the drone controller, the mission handler), under
// their real names and with the fields other subsystems reach by name. One
// set for every test, since the registry keeps the first type of a name.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace game_test {

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::TypeBuilder;

struct StandInEnemySpawner : Behaviour {
    inline static Ref<StandInEnemySpawner> instance;
    int killedEnemies = 0;
    std::vector<Ref<GameObject>> enemyList;
    static void reflect(TypeBuilder<StandInEnemySpawner>& t) {
        t.field("killedEnemies", &StandInEnemySpawner::killedEnemies);
        t.field("enemyList", &StandInEnemySpawner::enemyList);
        t.static_ref("instance", &StandInEnemySpawner::instance);
    }
};
struct StandInRampageModeSpawner : Behaviour {
    inline static Ref<StandInRampageModeSpawner> instance;
    std::vector<Ref<GameObject>> enemyList;
    static void reflect(TypeBuilder<StandInRampageModeSpawner>& t) {
        t.field("enemyList", &StandInRampageModeSpawner::enemyList);
        t.static_ref("instance", &StandInRampageModeSpawner::instance);
    }
};
struct StandInDroneController : Behaviour {
    inline static Ref<StandInDroneController> DroneInstance;
    std::vector<Ref<GameObject>> dronesList;
    static void reflect(TypeBuilder<StandInDroneController>& t) {
        t.field("dronesList", &StandInDroneController::dronesList);
        t.static_ref("DroneInstance", &StandInDroneController::DroneInstance);
    }
};
struct StandInMissionHandler : Behaviour {
    inline static Ref<StandInMissionHandler> OpenWorldInstance;
    int MissionNo = 0;
    static void reflect(TypeBuilder<StandInMissionHandler>& t) {
        t.field("MissionNo", &StandInMissionHandler::MissionNo);
        t.static_ref("OpenWorldInstance", &StandInMissionHandler::OpenWorldInstance);
    }
};

// After the game's own types, so a real type of that name always wins.
inline void register_stand_ins() {
    auto& r = engine::registry();
    if (!r.find("EnemySpawner")) r.add<StandInEnemySpawner, Behaviour>("EnemySpawner");
    if (!r.find("RampageModeSpawner")) r.add<StandInRampageModeSpawner, Behaviour>("RampageModeSpawner");
    if (!r.find("DRONEScONTROLLER")) r.add<StandInDroneController, Behaviour>("DRONEScONTROLLER");
    if (!r.find("MissionHandler")) r.add<StandInMissionHandler, Behaviour>("MissionHandler");
}

}  // namespace game_test
