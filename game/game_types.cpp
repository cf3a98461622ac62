/*
 * Fills the engine's type registry with the game's behaviours, each entry tying a C++ class to a
 * text name. The helpers in registered.cpp search that same registry, so a name with no entry
 * makes them return null, false or an empty value. Every entry gives engine::Behaviour as the base
 * and repeats the spelling of its class. A new behaviour needs its header included here and its
 * own add line.
 */
#include "game/game_types.hpp"

#include "engine/kits/kits.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/change_material.hpp"
#include "game/city/change_material_ofthis_object.hpp"
#include "game/city/change_material_robot.hpp"
#include "game/city/changematerial_withhit.hpp"
#include "game/city/coin_value.hpp"
#include "game/city/destroy_buildingss.hpp"
#include "game/city/destroy_civilians.hpp"
#include "game/city/destroy_container.hpp"
#include "game/city/destroy_object.hpp"
#include "game/city/destroy_this.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/city/disable_this.hpp"
#include "game/city/item_anim.hpp"
#include "game/combat/air_effect_script.hpp"
#include "game/combat/brun_dronner_ai.hpp"
#include "game/combat/car_health.hpp"
#include "game/combat/checkground.hpp"
#include "game/combat/collission_detector.hpp"
#include "game/combat/damgae_player_sc.hpp"
#include "game/combat/dragon_dummy.hpp"
#include "game/combat/dragon_fly_controller.hpp"
#include "game/combat/dronecontroller.hpp"
#include "game/combat/drones_controller.hpp"
#include "game/combat/eaglecontroller.hpp"
#include "game/combat/enemy_controller.hpp"
#include "game/combat/enemy_spawner.hpp"
#include "game/combat/fill_health_bar.hpp"
#include "game/combat/go_up_and_die.hpp"
#include "game/combat/head_shot.hpp"
#include "game/combat/health_bar_filler.hpp"
#include "game/combat/object_spawner.hpp"
#include "game/combat/on_enabel_enemies.hpp"
#include "game/combat/player_detect.hpp"
#include "game/combat/rampage_mode_spawner.hpp"
#include "game/combat/super_sonic_mode.hpp"
#include "game/combat/water_collider.hpp"
#include "game/combat/water_mover.hpp"
#include "game/director/activenext_work.hpp"
#include "game/director/car_powers.hpp"
#include "game/director/fun_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/nos_controller.hpp"
#include "game/director/super_power.hpp"
#include "game/state/level_id.hpp"
#include "game/state/level_layout.hpp"

namespace game {

// Has to run before the first lookup by name. Until then the game's classes are not found, and the
// helpers in registered.cpp report this only through their return values, without a log line.
void register_game_types() {
    // The game's types come last because they build on the other two groups: they derive from
    // engine::Behaviour, and classes such as SuperPower hold references to kit types such as
    // WeaponLauncher.
    engine::register_engine_types();
    engine::register_kit_types();
    // Taken by reference so that the entries go into the shared registry; plain auto would ask for
    // a copy and fill that instead.
    auto& r = engine::registry();
    // The compiler does not compare the text with the class. A call such as registered("LevelID",
    // "instance") first finds this entry and then the static that LevelID::reflect publishes as
    // "instance", so a different spelling here would break the first step.
    r.add<LevelID, engine::Behaviour>("LevelID");
    // This class and the next two are all declared in level_layout.hpp, so there are fewer
    // includes than entries.
    r.add<LevelManager, engine::Behaviour>("LevelManager");
    r.add<EnvControllerNewMode, engine::Behaviour>("EnvControllerNewMode");
    r.add<GameStarter, engine::Behaviour>("GameStarter");
    r.add<mycontroller, engine::Behaviour>("mycontroller");
    r.add<SuperPower, engine::Behaviour>("SuperPower");
    r.add<CarPowers, engine::Behaviour>("CarPowers");
    r.add<nosController, engine::Behaviour>("nosController");
    r.add<funController, engine::Behaviour>("funController");
    r.add<activenextWork, engine::Behaviour>("activenextWork");
    r.add<CarHealth, engine::Behaviour>("CarHealth");
    r.add<WaterCollider, engine::Behaviour>("WaterCollider");
    r.add<WaterMover, engine::Behaviour>("WaterMover");
    r.add<collissionDetector, engine::Behaviour>("collissionDetector");
    // Spelled as the class is. Correcting the letters in the text alone would change the name that
    // lookups have to use.
    r.add<damgaePlayerSc, engine::Behaviour>("damgaePlayerSc");
    r.add<FillHealthBar, engine::Behaviour>("FillHealthBar");
    r.add<healthBarFiller, engine::Behaviour>("healthBarFiller");
    r.add<Head_Shot, engine::Behaviour>("Head_Shot");
    r.add<Enemy_Controller, engine::Behaviour>("Enemy_Controller");
    r.add<PlayerDetect, engine::Behaviour>("PlayerDetect");
    r.add<RampageModeSpawner, engine::Behaviour>("RampageModeSpawner");
    r.add<EnemySpawner, engine::Behaviour>("EnemySpawner");
    // Not the same class as dronecontroller further down; each has its own header and entry.
    r.add<DRONEScONTROLLER, engine::Behaviour>("DRONEScONTROLLER");
    r.add<onEnabelEnemies, engine::Behaviour>("onEnabelEnemies");
    r.add<checkground, engine::Behaviour>("checkground");
    r.add<ObjectSpawner, engine::Behaviour>("ObjectSpawner");
    r.add<DragonFlyController, engine::Behaviour>("DragonFlyController");
    r.add<eaglecontroller, engine::Behaviour>("eaglecontroller");
    r.add<SuperSonicMode, engine::Behaviour>("SuperSonicMode");
    r.add<brunDronnerAI, engine::Behaviour>("brunDronnerAI");
    r.add<GoUpAndDie, engine::Behaviour>("GoUpAndDie");
    r.add<AirEffectScript, engine::Behaviour>("AirEffectScript");
    r.add<dragonDummy, engine::Behaviour>("dragonDummy");
    r.add<dronecontroller, engine::Behaviour>("dronecontroller");
    r.add<coinValue, engine::Behaviour>("coinValue");
    r.add<_destroyObject, engine::Behaviour>("_destroyObject");
    r.add<destroyBuildingss, engine::Behaviour>("destroyBuildingss");
    r.add<destroyContainer, engine::Behaviour>("destroyContainer");
    r.add<destroyVehicle, engine::Behaviour>("destroyVehicle");
    r.add<destroyCivilians, engine::Behaviour>("destroyCivilians");
    r.add<ItemAnim, engine::Behaviour>("ItemAnim");
    r.add<changeMaterialOfthisObject, engine::Behaviour>("changeMaterialOfthisObject");
    // The names around here differ only in endings and capitals: changeMaterial has a capital M,
    // changematerialWithhit a small one. Copy them exactly when looking one up.
    r.add<changeMaterial, engine::Behaviour>("changeMaterial");
    r.add<changematerialWithhit, engine::Behaviour>("changematerialWithhit");
    r.add<changeMaterialRobot, engine::Behaviour>("changeMaterialRobot");
    r.add<disableThis, engine::Behaviour>("disableThis");
    r.add<destroyThis, engine::Behaviour>("destroyThis");
}

}  // namespace game
