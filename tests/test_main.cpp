// The unit tests' main: registers every type the test binaries link, as a
// program does at start-up, then runs the tests.
#include <gtest/gtest.h>

#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

int main(int argc, char** argv) {
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    fixture::register_fixture_types();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
