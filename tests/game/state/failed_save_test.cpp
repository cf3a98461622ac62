// A save that fails during play (the disk is full) is said on the log and
// play goes on; it never throws out of a behaviour.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/store/settings_store.hpp"
#include "game/state/scene_steps.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace engine;

TEST(FailedSave, IsLoggedAndKeepsTheLastSavedValue) {
    store_test::TempDir dir;
    const auto file = dir / "settings.db";
    auto store = SettingsStore::open(file);
    World w;
    w.set_store(store.get());
    GameObject& o = w.create_object("Saver");
    auto* c = o.add_component<Behaviour>();
    game::steps::write_int(*c, "_coin", 120);
    {
        auto wal = file;
        wal += "-wal";
        store_test::FileSizeCap full(std::filesystem::file_size(wal));
        EXPECT_NO_THROW(game::steps::write_int(*c, "_coin", 9000));
    }
    EXPECT_EQ(game::steps::read_int(*c, "_coin"), 120);
    ASSERT_FALSE(w.log().lines().empty());
    EXPECT_NE(w.log().lines().back().text.find("could not save \"_coin\""), std::string::npos);
    EXPECT_EQ(w.log().lines().back().level, LogLevel::Error);
}

}  // namespace
