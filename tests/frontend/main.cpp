// The frontend tests' main: the frontend knows no game, so its tests register
// the engine's, the kits' and the fixture types only (a test stands in for the
// game's selection carrier with a LevelID of its own).
#include <gtest/gtest.h>

#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

int main(int argc, char** argv) {
    engine::register_engine_types();
    engine::register_kit_types();
    fixture::register_fixture_types();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
