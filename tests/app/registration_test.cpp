// A program registers what it links at start-up, and a module's register
// function calls those of what it builds on, so every register function runs
// many times: each run after the first must leave the registry as it was.
#include <gtest/gtest.h>

#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "engine/reflect/registry.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

TEST(Registration, EveryRegisterFunctionCanRunAgainAndChangesNothing) {
    auto& r = engine::registry();
    const auto before = r.all();
    const engine::TypeInfo* behaviour = r.find("Behaviour");
    ASSERT_NE(behaviour, nullptr) << "the test main registers the engine's types";
    engine::register_core_types();
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    fixture::register_fixture_types();
    EXPECT_EQ(r.all(), before);
    EXPECT_EQ(r.find("Behaviour"), behaviour);
}

}  // namespace
