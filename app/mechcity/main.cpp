// mechcity: the game in a window. See frontend/app.hpp and `mechcity --help`.
#include <string>
#include <vector>

#include "frontend/app.hpp"
#include "frontend/cli.hpp"
#include "game/director/selection_range.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

#ifndef MECHCITY_CONTENT_DIR
#define MECHCITY_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    // The game's types, and the fixture behaviours the demo content uses.
    game::register_game_types();
    fixture::register_fixture_types();
    std::vector<std::string> args(argv + 1, argv + argc);
    return frontend::run(args, MECHCITY_CONTENT_DIR, [](const frontend::Selection& s) {
        return game::selection_range_error(s.mode, s.level, s.robot);
    });
}
