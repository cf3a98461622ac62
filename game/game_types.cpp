#include "game/game_types.hpp"

#include "engine/kits/kits.hpp"
#include "engine/reflect/registry.hpp"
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
}

}  // namespace game
