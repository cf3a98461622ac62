// mechcity-sim-fixtures: the console with the fixture behaviours (Probe,
// Spawner, Mover, ...) registered beside the game's, for the platform
// scenarios that run on tests/fixtures/content. Never shipped.
#include "app/sim/run.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

int main(int argc, char** argv) {
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    fixture::register_fixture_types();
    return sim::run_main(argc, argv, MECHCITY_FIXTURE_CONTENT_DIR);
}
