// mechcity: the game in a window. See frontend/app.hpp and `mechcity --help`.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "engine/nav/nav_tile_cache.hpp"
#include "frontend/app.hpp"
#include "frontend/cli.hpp"
#include "game/director/selection_range.hpp"
#include "game/game_types.hpp"

#ifndef MECHCITY_CONTENT_DIR
#define MECHCITY_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    // Every type the game's content names, before any scene loads.
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    // Navigation tiles built by an earlier run are read back, not baked again.
    engine::NavTileCache::shared().set_disk(
        std::make_shared<engine::NavDiskCache>(engine::NavDiskCache::default_folder()));
    std::vector<std::string> args(argv + 1, argv + argc);
    return frontend::run(args, MECHCITY_CONTENT_DIR, [](const frontend::Selection& s) {
        return game::selection_range_error(s.mode, s.level, s.robot);
    });
}
