// The window with the fixture types as well as the game's: for screenshot
// checks of fixture scenes that drive the game's behaviours (the ad overlay
// over a scene whose fixture calls the ads manager). Test code; never shipped.
#include <string>
#include <vector>

#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "frontend/app.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

int main(int argc, char** argv) {
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    fixture::register_fixture_types();
    std::vector<std::string> args(argv + 1, argv + argc);
    return frontend::run(args, MECHCITY_FIXTURE_CONTENT_DIR);
}
