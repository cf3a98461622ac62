#include "game/state/level_id.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

engine::Ref<LevelID> LevelID::instance;

void LevelID::awake() {
    gameStarted = false;
    // A destroyed carrier reads as absent, so the next one takes its place.
    if (!instance) {
        instance = this;
        game_object().dont_destroy_on_load();
        return;
    }
    // The selection came with the carrier already registered. A scene's own
    // copy kept alive would be one more unused survivor at every reload of
    // that scene, so it goes, and its object stays with its scene.
    world().destroy(*this);
}

void LevelID::reflect(engine::TypeBuilder<LevelID>& t) {
    t.field("modeID", &LevelID::modeID);
    t.field("ID", &LevelID::ID);
    t.field("carID", &LevelID::carID);
    t.field("gameStarted", &LevelID::gameStarted);
    t.field("levelCompleted", &LevelID::levelCompleted);
    t.field("_clicK", &LevelID::_clicK);
    t.static_ref("instance", &LevelID::instance);
}

}  // namespace game
