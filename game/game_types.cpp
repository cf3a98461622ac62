#include "game/game_types.hpp"

#include "engine/kits/kits.hpp"
#include "engine/reflect/registry.hpp"
#include "game/director/activenext_work.hpp"
#include "game/director/car_powers.hpp"
#include "game/director/fun_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/nos_controller.hpp"
#include "game/director/super_power.hpp"
#include "game/state/level_id.hpp"
#include "game/state/level_layout.hpp"

namespace game {

void register_game_types() {
    engine::register_engine_types();
    engine::register_kit_types();
    auto& r = engine::registry();
    r.add<LevelID, engine::Behaviour>("LevelID");
    r.add<LevelManager, engine::Behaviour>("LevelManager");
    r.add<EnvControllerNewMode, engine::Behaviour>("EnvControllerNewMode");
    r.add<GameStarter, engine::Behaviour>("GameStarter");
    r.add<mycontroller, engine::Behaviour>("mycontroller");
    r.add<SuperPower, engine::Behaviour>("SuperPower");
    r.add<CarPowers, engine::Behaviour>("CarPowers");
    r.add<nosController, engine::Behaviour>("nosController");
    r.add<funController, engine::Behaviour>("funController");
    r.add<activenextWork, engine::Behaviour>("activenextWork");
}

}  // namespace game
