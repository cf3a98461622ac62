/*
 * Three behaviours apply the selection carrier's level number to scene objects: one shows the
 * matching layout, one swaps building sets and one fills in a text. The first two act in start(),
 * the third when RhinoStatement is called. Without a carrier the level-specific step is skipped.
 * Table lookups go through in_table, whose flag lives in the calling object, so each object logs a
 * bad index once.
 */
#include "game/state/level_layout.hpp"

#include "engine/core/log.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/level_id.hpp"
#include "game/state/mode.hpp"

namespace game {

namespace {
// A level index past the end of a designer table: said once, step skipped.
bool in_table(std::size_t size, int index, const char* owner, const char* table, bool& reported) {
    // With ten entries, 0..9 pass while 10 and -1 fail, so callers may index straight after a true
    // result.
    if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
    if (!reported) {
        reported = true;
        engine::log_error(std::string(owner) + "." + table + " has no entry for level " + std::to_string(index));
    }
    return false;
}
}  // namespace

void LevelManager::start() {
    // Everything goes off before the carrier is looked up, so a missing carrier or a bad index
    // leaves no layout from this list switched on.
    for (auto& l : Levels)
        if (l) l->set_active(false);
    LevelID* carrier = LevelID::instance.get();
    if (!carrier) return;
    if (!in_table(Levels.size(), carrier->ID, "LevelManager", "Levels", reported_)) return;
    if (auto& l = Levels[static_cast<std::size_t>(carrier->ID)]) l->set_active(true);
}

void LevelManager::reflect(engine::TypeBuilder<LevelManager>& t) { t.field("Levels", &LevelManager::Levels); }

void EnvControllerNewMode::start() {
    if (rIDEiNS) rIDEiNS->set_active(false);
    LevelID* carrier = LevelID::instance.get();
    // On other levels both building sets keep the state they already had.
    if (!carrier || (carrier->ID != 2 && carrier->ID != 7)) return;
    if (BuildingsAll) BuildingsAll->set_active(false);
    if (BuildingForDestroy) BuildingForDestroy->set_active(true);
}

void EnvControllerNewMode::reflect(engine::TypeBuilder<EnvControllerNewMode>& t) {
    t.field("BuildingsAll", &EnvControllerNewMode::BuildingsAll);
    t.field("BuildingForDestroy", &EnvControllerNewMode::BuildingForDestroy);
    t.field("rIDEiNS", &EnvControllerNewMode::rIDEiNS);
}

void GameStarter::RhinoStatement() {
    LevelID* carrier = LevelID::instance.get();
    // In rhino-attack mode the text keeps what it held; a mode number outside 0..4 is not rhino
    // and goes on to the lookup.
    if (!carrier || mode_of(carrier->modeID) == Mode::RhinoAttack || !statementText) return;
    if (!in_table(rampageStatement.size(), carrier->ID, "GameStarter", "rampageStatement", reported_)) return;
    statementText->text = rampageStatement[static_cast<std::size_t>(carrier->ID)];
}

void GameStarter::reflect(engine::TypeBuilder<GameStarter>& t) {
    t.field("rampageStatement", &GameStarter::rampageStatement);
    t.field("statementText", &GameStarter::statementText);
    t.op("RhinoStatement", &GameStarter::RhinoStatement);
}

}  // namespace game
