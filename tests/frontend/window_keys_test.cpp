// The window's own keys never take a key the game reads.
#include "frontend/window_keys.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using frontend::Key;

TEST(InputMapping, EachKeyHasOneMeaning) {
    std::set<Key> seen;
    for (const auto& b : engine::button_keys()) {
        // insert().second is false when the key is already in the set, so a second binding fails
        // here. The axis loop below looks keys up in the same set, which is why the buttons go
        // first.
        EXPECT_TRUE(seen.insert(b.key).second) << engine::key_name(b.key) << " is bound twice";
        EXPECT_EQ(frontend::window_command(b.key), frontend::WindowCommand::None) << engine::key_name(b.key);
    }
    for (const auto& a : engine::axis_keys()) {
        EXPECT_FALSE(seen.count(a.key)) << engine::key_name(a.key) << " is both an axis and a button";
        EXPECT_EQ(frontend::window_command(a.key), frontend::WindowCommand::None) << engine::key_name(a.key);
    }
}

TEST(WindowKeys, HelpListsTheGameKeysAndTheWindowsOwn) {
    auto lines = frontend::help_lines();
    // Ends the test on a short list: with at least three lines, back() and [0] below have
    // something to read.
    ASSERT_GE(lines.size(), engine::help_lines().size() + 3);
    EXPECT_EQ(lines.back().keys, "F11");
    EXPECT_EQ(lines[0].keys, engine::help_lines()[0].keys);
}

}  // namespace
