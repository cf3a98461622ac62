// mechcity-sim: the headless console. See app/sim/README.md.

#include <memory>

#include "app/sim/run.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "engine/nav/nav_tile_cache.hpp"
#include "game/game_types.hpp"

#ifndef MECHCITY_CONTENT_DIR
// Used when the build does not define the directory; being relative, it is then looked up from the
// working directory.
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
    return sim::run_main(argc, argv, MECHCITY_CONTENT_DIR);
}
