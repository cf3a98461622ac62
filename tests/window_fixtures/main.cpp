// The window with the fixture types as well as the game's: for screenshot
// checks of fixture scenes that drive the game's behaviours (the ad overlay
// over a scene whose fixture calls the ads manager), and with --win-level
// for the end of a gameplay level opened with --mode/--level (the victory
// and the level-completed panel). Test code; never shipped.
#include <string>
#include <vector>

#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "frontend/app.hpp"
#include "frontend/cli.hpp"
#include "game/game_types.hpp"
#include "game/director/selection_range.hpp"
#include "tests/fixtures/types/fixture_types.hpp"
#include "tests/frontend/win_level.hpp"

int main(int argc, char** argv) {
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    fixture::register_fixture_types();
    std::vector<std::string> args;
    bool win = false;
    for (int k = 1; k < argc; ++k) {
        if (std::string(argv[k]) == "--win-level")
            win = true;
        else
            args.emplace_back(argv[k]);
    }
    if (!win) return frontend::run(args, MECHCITY_FIXTURE_CONTENT_DIR);
    // The selection's check runs once the first scene is open: the moment to win it.
    return frontend::run(args, MECHCITY_FIXTURE_CONTENT_DIR, [](const frontend::Selection& s) {
        if (std::string range = game::selection_range_error(s.mode, s.level, s.robot); !range.empty()) return range;
        return wintest::win_first_level();
    });
}
