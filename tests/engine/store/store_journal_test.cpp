// The journal of acknowledged writes that the kill campaign checks a store
// against: what it records, how it reads a tail cut by a kill, and that it
// finds a write the store lost.
#include "engine/store/store_journal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/store/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;

// Seven writes touch five keys, so the journal's line count and its map of last values have to
// differ. The writes also cover an overwrite, a deletion and values that are awkward to compare or
// to store as text.
TEST(StoreJournal, RecordsEveryAcknowledgedWriteAndAgreesWithTheStore) {
    TempDir dir;
    const fs::path journal = dir / "journal";
    auto store = SettingsStore::open(dir / "settings.db");
    {
        auto j = StoreJournal::attach(*store, journal);
        store->set_int("_coin", 120);
        store->set_int("_coin", 150);
        // NaN is unequal to itself, so a plain == between the journal's value and the store's
        // would report this key as lost.
        store->set_float("nan", std::numeric_limits<float>::quiet_NaN());
        store->set_float("neg0", -0.0f);
        store->set_string("name", "Robo\ttab\nline");
        store->set_int("gone", 1);
        store->delete_key("gone");
    }
    store->set_int("after", 1);  // the journal was detached: not recorded
    std::string error;
    const auto c = StoreJournal::read(journal, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->lines, 7u);
    EXPECT_FALSE(c->torn_tail);
    // The deleted key still counts: _coin, nan, neg0, name and gone make five. Keeping the
    // deletion as a last state lets a later check expect the key to be absent.
    EXPECT_EQ(c->last.size(), 5u);
    // The store also holds "after" here, so a key the journal has no entry for is not a
    // difference.
    EXPECT_TRUE(StoreJournal::differences(*c, *store).empty());
    // Closes the first store before the file is opened again, so the next check compares against
    // what was written to disk.
    store.reset();
    EXPECT_TRUE(StoreJournal::differences(*c, *SettingsStore::open(dir / "settings.db")).empty());
}

TEST(StoreJournal, ATornLastLineWasNeverAcknowledged) {
    TempDir dir;
    auto store = SettingsStore::open(dir / "settings.db");
    {
        auto j = StoreJournal::attach(*store, dir / "journal");
        store->set_int("LevelID", 3);
    }
    // The fragment has no value and no newline. read_file finishes before write_file truncates the
    // same path, so the complete first line is kept.
    write_file(dir / "journal", read_file(dir / "journal") + "i\t4c6576");  // cut mid-line
    std::string error;
    const auto c = StoreJournal::read(dir / "journal", error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->torn_tail);
    // Only the complete LevelID line counts; the fragment sets torn_tail and adds neither a line
    // nor an error.
    EXPECT_EQ(c->lines, 1u);
    EXPECT_TRUE(StoreJournal::differences(*c, *store).empty());
}

TEST(StoreJournal, AWriteTheStoreLostIsNamed) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    {
        auto store = SettingsStore::open(file);
        auto j = StoreJournal::attach(*store, dir / "journal");
        store->set_int("Total_Dimond", 1000);
        store->set_string("name", "Player6969");
    }
    {
        // What a lost write looks like: the value went back behind the journal's back.
        auto store = SettingsStore::open(file);
        // No journal is attached in this scope, so the file still says 1000 and "Player6969" while
        // the store moves on.
        store->set_int("Total_Dimond", 0);
        store->delete_key("name");
    }
    std::string error;
    const auto c = StoreJournal::read(dir / "journal", error);
    ASSERT_TRUE(c) << error;
    const auto diffs = StoreJournal::differences(*c, *SettingsStore::open(file));
    // Stops the test here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(diffs.size(), 2u);
    EXPECT_EQ(diffs[0], "'Total_Dimond': acknowledged int 1000, stored int 0");
    EXPECT_EQ(diffs[1], "'name': acknowledged string \"Player6969\", stored (deleted)");
}

TEST(StoreJournal, AMalformedLineIsAnErrorWithItsNumber) {
    TempDir dir;
    // The first line is well formed and the second has an unknown type letter, so the reported
    // number 2 shows that lines are counted from 1.
    write_file(dir / "journal", "i\t6b\t1\nx\t6b\t2\n");
    std::string error;
    EXPECT_FALSE(StoreJournal::read(dir / "journal", error));
    EXPECT_NE(error.find("journal:2: unknown entry"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
