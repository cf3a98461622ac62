/*
 * Exercises the settings store from outside: values are written, the store is dropped and opened
 * again, and what comes back is compared. Table-driven suites run one test body over many cases,
 * which supply functions that prepare files or a fault, and often the text expected in the error
 * or notice. A file takes one store at a time, so a test must let go of its store before reopening
 * the path. Faults last for a block, which lets a test look at the store during the failure and
 * after it.
 */
#include "engine/store/settings_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tuple>

#include "tests/engine/store/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_test::FileSizeCap;
using store_test::numbered;
using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;
using Kind = SettingsStore::Kind;

// ---------------------------------------------------------------------------
// Behaviour shared by the on-disk and the in-memory store. On disk, every check
// is repeated after a reopen, so what was acknowledged is what comes back.

enum class Backend { Memory, File };
void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::Memory ? "Memory" : "File"); }

class SettingsStoreBehaviour : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        store_ = GetParam() == Backend::Memory ? SettingsStore::open_in_memory()
                                               : SettingsStore::open(file_);
    }

    SettingsStore& store() { return *store_; }

    // Runs `check` on the live store, then (on disk) again on a reopened one.
    void check_now_and_after_reopen(const std::function<void(const SettingsStore&)>& check) {
        {
            SCOPED_TRACE("live store");
            check(*store_);
        }
        if (GetParam() == Backend::File) {
            // The old store has to go first. Assigning the result of open directly would run open
            // while the old store still holds the file, and that is refused with StoreInUse.
            store_.reset();
            store_ = SettingsStore::open(file_);
            SCOPED_TRACE("after reopen");
            EXPECT_TRUE(store_->notices().empty());
            check(*store_);
        }
    }

    // Declaration order matters: file_ is built from dir_, and members are destroyed in reverse,
    // so the store closes its file before the folder object goes.
    TempDir dir_;
    fs::path file_ = dir_ / "settings.db";
    std::unique_ptr<SettingsStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreBehaviour,
                         ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

TEST_P(SettingsStoreBehaviour, UnwrittenKeysReadTheDefault) {
    store().set_int("written", 1);
    check_now_and_after_reopen([](const SettingsStore& s) {
        EXPECT_FALSE(s.has_key("missing"));
        EXPECT_EQ(s.kind_of("missing"), std::nullopt);
        EXPECT_EQ(s.get_int("missing"), 0);
        EXPECT_EQ(s.get_int("missing", 7), 7);
        EXPECT_EQ(s.get_float("missing"), 0.0f);
        EXPECT_EQ(s.get_float("missing", 2.5f), 2.5f);
        EXPECT_EQ(s.get_string("missing"), "");
        EXPECT_EQ(s.get_string("missing", "fallback"), "fallback");
    });
}

TEST_P(SettingsStoreBehaviour, ReadingAnotherKindGivesTheDefault) {
    store().set_int("an_int", 42);
    store().set_float("a_float", 1.5f);
    store().set_string("a_string", "hello");
    check_now_and_after_reopen([](const SettingsStore& s) {
        struct Row {
            const char* key;
            Kind kind;
        };
        // Each key is read as all three kinds. For "an_int" get_int gives the stored 42, while
        // get_float and get_string return the fallbacks -9 and "none": a value is not converted to
        // the kind asked for, and a mismatch is not an error.
        for (const Row& row : {Row{"an_int", Kind::Int}, Row{"a_float", Kind::Float},
                               Row{"a_string", Kind::String}}) {
            SCOPED_TRACE(row.key);
            EXPECT_TRUE(s.has_key(row.key));
            EXPECT_EQ(s.kind_of(row.key), row.kind);
            EXPECT_EQ(s.get_int(row.key, -9), row.kind == Kind::Int ? 42 : -9);
            EXPECT_EQ(s.get_float(row.key, -9.0f), row.kind == Kind::Float ? 1.5f : -9.0f);
            EXPECT_EQ(s.get_string(row.key, "none"), row.kind == Kind::String ? "hello" : "none");
        }
    });
}

TEST_P(SettingsStoreBehaviour, WritingAnotherKindReplacesTheValue) {
    store().set_int("k", 5);
    store().set_string("k", "five");
    store().set_float("k", 5.5f);
    store().set_int("other", 1);
    store().set_string("other", "");
    check_now_and_after_reopen([](const SettingsStore& s) {
        EXPECT_EQ(s.kind_of("k"), Kind::Float);
        EXPECT_EQ(s.get_float("k"), 5.5f);
        EXPECT_EQ(s.get_int("k", -1), -1);
        EXPECT_EQ(s.get_string("k", "x"), "x");
        // An empty string is a value, not an absence.
        EXPECT_EQ(s.kind_of("other"), Kind::String);
        EXPECT_EQ(s.get_int("other", -1), -1);
        EXPECT_EQ(s.keys(), (std::vector<std::string>{"k", "other"}));
    });
}

TEST_P(SettingsStoreBehaviour, ValuesRoundTripBitForBit) {
    // Picked for the ways a float can be spoiled in a database: rounding through text, a lost sign
    // of zero, a NaN turned into null or another NaN. 16777217 is one more than 2^24 and does not
    // fit a float, so the literal is already 16777216 here.
    const std::vector<float> floats = {
        0.1f,
        -0.0f,
        3.0f,  // integral: must not come back as an int or lose precision
        16777217.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc00001u),  // NaN with a payload
        std::bit_cast<float>(0xffbfffffu),  // negative signalling NaN
    };
    const std::vector<std::int32_t> ints = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // The explicit length 10 keeps the text after the embedded NUL, which a plain literal would
    // lose. The last entry would do harm if values were pasted into SQL text, so it has to come
    // back as ordinary data.
    const std::vector<std::string> strings = {
        "",
        std::string("nul\0inside", 10),
        "Grüße, 機械都市 🚀",
        std::string(200'000, 'x'),  // spills over many database pages
        "'); DROP TABLE settings; --",
    };
    for (std::size_t i = 0; i < floats.size(); ++i) store().set_float(numbered("f", i), floats[i]);
    for (std::size_t i = 0; i < ints.size(); ++i) store().set_int(numbered("i", i), ints[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) store().set_string(numbered("s", i), strings[i]);

    check_now_and_after_reopen([&](const SettingsStore& s) {
        for (std::size_t i = 0; i < floats.size(); ++i) {
            SCOPED_TRACE("float #" + std::to_string(i));
            const std::string key = numbered("f", i);
            EXPECT_EQ(s.kind_of(key), Kind::Float);
            // Bits are compared because a NaN is unequal to itself and -0.0 equals 0.0, so ==
            // would reject a correct NaN and accept a lost sign. The fallback 123 is not among the
            // values written, so a missing key cannot pass for a stored one.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(s.get_float(key, 123.0f)),
                      std::bit_cast<std::uint32_t>(floats[i]));
        }
        for (std::size_t i = 0; i < ints.size(); ++i) {
            EXPECT_EQ(s.get_int(numbered("i", i), 123), ints[i]) << "int #" << i;
        }
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const std::string key = numbered("s", i);
            EXPECT_EQ(s.kind_of(key), Kind::String) << "string #" << i;
            EXPECT_EQ(s.get_string(key, "default"), strings[i]) << "string #" << i;
        }
    });
}

TEST_P(SettingsStoreBehaviour, KeysAreTakenExactlyAsSpelled) {
    // Some of these differ just by case, by a trailing space, or by what follows a NUL: cut at the
    // NUL, the last but one would fall onto "a". Each key stores its own index, so two keys merged
    // into one show up as a wrong number.
    const std::vector<std::string> keys = {"Volume", "volume", "volume ", "", "a", std::string("a\0b", 3),
                                           "ключ"};
    for (std::size_t i = 0; i < keys.size(); ++i) store().set_int(keys[i], static_cast<std::int32_t>(i));
    check_now_and_after_reopen([&](const SettingsStore& s) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(s.get_int(keys[i], -1), static_cast<std::int32_t>(i)) << "key #" << i;
        }
        // keys() has to return byte order, as std::string compares: the empty key first, "Volume"
        // before "a" and "volume", and the Cyrillic key last because its bytes are above 0x7f.
        std::vector<std::string> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(s.keys(), sorted);
    });
}

TEST_P(SettingsStoreBehaviour, DeleteKeyRemovesOnlyThatKey) {
    store().set_int("keep", 1);
    store().set_string("drop", "gone soon");
    store().delete_key("drop");
    store().delete_key("never_written");  // harmless
    check_now_and_after_reopen([](const SettingsStore& s) {
        EXPECT_FALSE(s.has_key("drop"));
        EXPECT_EQ(s.get_string("drop", "default"), "default");
        EXPECT_EQ(s.get_int("keep"), 1);
        EXPECT_EQ(s.keys(), std::vector<std::string>{"keep"});
    });
}

TEST_P(SettingsStoreBehaviour, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    for (int i = 0; i < 50; ++i) store().set_int(numbered("k", i), i);
    store().delete_all();
    check_now_and_after_reopen([](const SettingsStore& s) {
        EXPECT_TRUE(s.keys().empty());
        EXPECT_FALSE(s.has_key("k0"));
    });
    store().set_float("after", 2.0f);
    check_now_and_after_reopen([](const SettingsStore& s) {
        EXPECT_EQ(s.keys(), std::vector<std::string>{"after"});
        EXPECT_EQ(s.get_float("after"), 2.0f);
    });
}

// ---------------------------------------------------------------------------
// Opening files on disk.

TEST(SettingsStoreOpen, CreatesMissingFoldersAndReportsNothingOnACleanOpen) {
    TempDir dir;
    const fs::path file = dir / "a/b/c/settings.db";
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->path(), file);
    EXPECT_TRUE(store->notices().empty());
    EXPECT_TRUE(fs::exists(file));
}

TEST(SettingsStoreOpen, AnEmptyFileIsAFreshDatabaseNotACorruptOne) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    write_file(file, "");
    auto store = SettingsStore::open(file);
    EXPECT_TRUE(store->notices().empty());
    store->set_int("x", 1);
    store.reset();
    EXPECT_EQ(SettingsStore::open(file)->get_int("x"), 1);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    }
}

struct UnwritableCase {
    const char* name;
    std::function<fs::path(const TempDir&)> make;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(SettingsStoreUnwritable, OpenThrowsNamingThePath) {
    TempDir dir;
    const fs::path file = GetParam().make(dir);
    try {
        auto store = SettingsStore::open(file);
        FAIL() << "open succeeded for " << file;
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreUnwritable,
    ::testing::Values(
        UnwritableCase{"ParentIsARegularFile",
                       [](const TempDir& d) {
                           write_file(d / "blocker", "x");
                           return d / "blocker/settings.db";
                       }},
        UnwritableCase{"AncestorIsARegularFile",
                       [](const TempDir& d) {
                           write_file(d / "blocker", "x");
                           return d / "blocker/mechcity/settings.db";
                       }},
        UnwritableCase{"PathIsAFolder",
                       [](const TempDir& d) {
                           fs::create_directories(d / "settings.db");
                           return d / "settings.db";
                       }},
        UnwritableCase{"UnderProc", [](const TempDir&) { return fs::path("/proc/settings.db"); }},
        UnwritableCase{"NewFolderUnderProc",
                       [](const TempDir&) { return fs::path("/proc/mechcity/settings.db"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A database held exclusively by another process is busy, not damaged: it
// must be reported and left where it is.
TEST(SettingsStoreOpen, ALockedDatabaseIsReportedAndNotMovedAside) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    // The temporary store is destroyed at the end of this statement, so the file is free again
    // before the plain SQLite connection below takes it.
    SettingsStore::open(file)->set_int("lives", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A second connection in this process plays the other holder. In WAL mode BEGIN EXCLUSIVE
    // alone still lets readers in; the exclusive locking mode set first is what shuts other
    // connections out altogether.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(
        {
            try {
                auto store = SettingsStore::open(file);
            } catch (const StoreError& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
                throw;
            }
        },
        StoreError);
    // In exclusive locking mode a commit does not give up the file locks, so it takes the close
    // below to let the store in.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto store = SettingsStore::open(file);
    EXPECT_TRUE(store->notices().empty());
    EXPECT_EQ(store->get_int("lives"), 3);
}

// One running game per save: a second store on the same file, in this
// process or another, is refused with a message naming the file and the
// holder, and nothing is moved aside or changed. The lock dies with its
// process, so a killed game never leaves the save locked.
TEST(SettingsStoreLock, ASecondOpenOfTheSameFileIsRefusedUntilTheFirstIsGone) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    {
        auto first = SettingsStore::open(file);
        first->set_int("lives", 3);
        // The refusal must leave the first store untouched: it still reads 3, and its next write,
        // 4, is the value found after the reopen.
        EXPECT_THROW((void)SettingsStore::open(file), StoreInUse);
        EXPECT_EQ(first->get_int("lives"), 3);
        first->set_int("lives", 4);  // the holder goes on saving
    }
    auto again = SettingsStore::open(file);
    EXPECT_TRUE(again->notices().empty());
    EXPECT_EQ(again->get_int("lives"), 4);
}

TEST(SettingsStoreLock, AnotherProcessHoldingTheSaveIsNamedAndItsDeathFreesTheSave) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    // The pipe makes the parent wait until the child has the file open and has written its value.
    // Without it the parent could open the file first and the child would be the one refused.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SettingsStore::open(file);
        store->set_int("coins", 250);
        const char ok = 'k';
        [[maybe_unused]] auto w = ::write(ready[1], &ok, 1);
        // The child must not run on past this point, or it would return into the test framework
        // and repeat the remaining tests as a second process.
        for (;;) ::pause();  // held until killed, like a running game
    }
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    try {
        (void)SettingsStore::open(file);
        ADD_FAILURE() << "a save held by another process was opened";
    } catch (const StoreInUse& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find("process " + std::to_string(child)), std::string::npos) << what;
    }
    ::kill(child, SIGKILL);
    // Waiting for the child matters: kill returns before the process is gone, and its locks are
    // released when it ends. Opening without the wait could still be refused.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    auto store = SettingsStore::open(file);
    EXPECT_TRUE(store->notices().empty());
    EXPECT_EQ(store->get_int("coins"), 250);
}

// ---------------------------------------------------------------------------
// Damaged or foreign databases are moved aside, never overwritten.

void exec_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// A genuine store database with enough rows to span several pages.
std::string valid_database_bytes(const TempDir& dir) {
    const fs::path scratch = dir / "scratch.db";
    {
        // The inner block closes the store before the file is read. When the last connection
        // closes, SQLite moves the journal's contents into the main file; read earlier, the bytes
        // could lack many of the 400 rows. Their values alone take 400 * 40 = 16,000 bytes, so
        // they need at least four pages of 4096.
        auto store = SettingsStore::open(scratch);
        for (int i = 0; i < 400; ++i) store->set_string(numbered("key", i), std::string(40, 'v'));
    }
    return read_file(scratch);
}

struct CorruptCase {
    const char* name;
    // Writes the bad files next to `file` (the database and any companions).
    std::function<void(const TempDir&, const fs::path& file)> make;
    const char* reason;  // expected in the notice
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreCorrupt : public ::testing::TestWithParam<CorruptCase> {
protected:
    // Lists the moved databases without their companions: a name starting with
    // "settings.db.corrupt-" stays unless it ends in -wal, -shm or -journal. rfind with position 0
    // can match only at the start, so it is a test for the prefix.
    static std::vector<fs::path> corrupt_copies(const fs::path& dir) {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path());
        std::erase_if(out, [](const fs::path& p) {
            const std::string name = p.filename().string();
            return name.rfind("settings.db.corrupt-", 0) != 0 || name.ends_with("-wal") ||
                   name.ends_with("-shm") || name.ends_with("-journal");
        });
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(SettingsStoreCorrupt, IsMovedAsideReportedAndReplacedByAFreshStore) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    GetParam().make(dir, file);
    // valid_database_bytes leaves its scratch file beside the one under test. For cases that made
    // none, remove just returns false.
    fs::remove(dir / "scratch.db");
    // Read before open, which moves the files away. GarbageWithJournalFiles fills all three
    // entries; a case that leaves just the database fills the one with the empty suffix.
    std::map<std::string, std::string> originals;  // suffix -> bytes
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path p = file;
        p += suffix;
        if (fs::exists(p)) originals[suffix] = read_file(p);
    }

    auto store = SettingsStore::open(file);

    const auto copies = corrupt_copies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    const fs::path moved = copies[0];
    // Companions must move along and keep their suffix, because SQLite finds a journal by the
    // database's name. A journal left at the old path would also meet the fresh database created
    // there.
    for (const auto& [suffix, bytes] : originals) {
        fs::path p = moved;
        p += suffix;
        ASSERT_TRUE(fs::exists(p)) << p;
        EXPECT_TRUE(read_file(p) == bytes) << p << " differs from what was found";
    }

    ASSERT_EQ(store->notices().size(), 1u);
    const std::string& notice = store->notices()[0];
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(moved.string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(GetParam().reason), std::string::npos) << notice;

    EXPECT_TRUE(store->keys().empty());
    store->set_string("fresh", "start");
    // The second open shows that the replacement is a sound database: no new notice, the key kept,
    // and still one corrupt copy in the folder.
    store.reset();
    store = SettingsStore::open(file);
    EXPECT_TRUE(store->notices().empty());
    EXPECT_EQ(store->get_string("fresh"), "start");
    EXPECT_EQ(corrupt_copies(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreCorrupt,
    ::testing::Values(
        CorruptCase{"GarbageBytes",
                    [](const TempDir&, const fs::path& f) { write_file(f, random_bytes(16384, 1)); },
                    "not a database"},
        CorruptCase{"TextFile",
                    [](const TempDir&, const fs::path& f) {
                        std::string text;
                        for (int i = 0; i < 100; ++i) text += "volume=0.8\nfullscreen=1\n";
                        write_file(f, text);
                    },
                    "not a database"},
        CorruptCase{"TinyFile", [](const TempDir&, const fs::path& f) { write_file(f, "MC"); },
                    "not a database"},
        CorruptCase{"TruncatedMidway",
                    [](const TempDir& d, const fs::path& f) {
                        // Leaves the header whole, so SQLite accepts the file as a database and
                        // then finds pages missing. Ten pages, for example, give 40,960 * 3 / 5 +
                        // 123 = 24,699 bytes: six full pages and 123 bytes of the seventh.
                        const std::string bytes = valid_database_bytes(d);
                        write_file(f, bytes.substr(0, bytes.size() * 3 / 5 + 123));
                    },
                    "malformed"},
        CorruptCase{"TruncatedInsideTheHeader",
                    [](const TempDir& d, const fs::path& f) {
                        write_file(f, valid_database_bytes(d).substr(0, 60));
                    },
                    "not a database"},
        CorruptCase{"DamagedPage",
                    [](const TempDir& d, const fs::path& f) {
                        // Page 2 is the settings table's root; an invalid page
                        // type there is what bit rot in the middle looks like.
                        std::string bytes = valid_database_bytes(d);
                        // SQLite numbers pages from 1, so with 4096-byte pages page 2 begins at
                        // offset 4096. Sixteen bytes replace sixteen: the file keeps its length,
                        // and the damage has to be found by reading the page and not from the
                        // size.
                        bytes.replace(4096, 16, std::string(16, '\xff'));
                        write_file(f, bytes);
                    },
                    "integrity check failed"},
        CorruptCase{"AnotherProgramsDatabase",
                    [](const TempDir&, const fs::path& f) {
                        // SQLite has nothing against this file, so the refusal must come from the
                        // store's own checks. Overwriting it would destroy data that belongs to
                        // another program.
                        exec_sql(f, "CREATE TABLE scores (name TEXT, points INTEGER);"
                                    "INSERT INTO scores VALUES ('ace', 9000);");
                    },
                    "not a settings database"},
        CorruptCase{"NewerSchemaVersion",
                    [](const TempDir&, const fs::path& f) {
                        // This case and the next set the same application_id and differ in
                        // user_version: 7 is refused for the version itself, while 1 gets as far
                        // as a look at the columns.
                        exec_sql(f, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER,"
                                    " number INTEGER, text TEXT, extra BLOB);"
                                    "PRAGMA application_id=1296257876; PRAGMA user_version=7;");
                    },
                    "schema version 7"},
        CorruptCase{"UnexpectedColumns",
                    [](const TempDir&, const fs::path& f) {
                        exec_sql(f, "CREATE TABLE settings (key TEXT PRIMARY KEY, value BLOB);"
                                    "PRAGMA application_id=1296257876; PRAGMA user_version=1;");
                    },
                    "unexpected columns"},
        CorruptCase{"MalformedRow",
                    [](const TempDir& d, const fs::path& f) {
                        // Takes a genuine database and spoils one of its 400 rows through SQL. The
                        // file stays sound to SQLite, so the store has to check the row's values
                        // itself, and the notice must quote the key. 1099511627776 is 2^40, far
                        // above the int32 limit of 2147483647.
                        write_file(f, valid_database_bytes(d));
                        // An Int row whose number is out of range.
                        exec_sql(f, "UPDATE settings SET kind = 0, number = 1099511627776 WHERE key = 'key7';");
                    },
                    "'key7'"},
        CorruptCase{"GarbageWithJournalFiles",
                    [](const TempDir&, const fs::path& f) {
                        write_file(f, random_bytes(8192, 3));
                        write_file(fs::path(f) += "-wal", random_bytes(4096, 4));
                        write_file(fs::path(f) += "-shm", random_bytes(32768, 5));
                    },
                    "not a database"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreCorruptCopies, ALaterCorruptionNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    const std::string first = random_bytes(4096, 10);
    const std::string second = random_bytes(4096, 11);

    write_file(file, first);
    SettingsStore::open(file).reset();
    // Clears away the fresh database that open has just created, together with its companions, so
    // the second garbage file stands alone as the first did.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file) += suffix);
    write_file(file, second);
    auto store = SettingsStore::open(file);
    ASSERT_EQ(store->notices().size(), 1u);

    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
            contents.push_back(read_file(entry.path()));
        }
    }
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected) << "found " << contents.size() << " corrupt copies";
}

// ---------------------------------------------------------------------------
// A write that cannot reach the disk.

using Snapshot = std::map<std::string, std::tuple<int, std::int32_t, std::uint32_t, std::string>>;

Snapshot snapshot(const SettingsStore& s) {
    // Each entry holds the kind and the answers of all three getters. A getter of the wrong kind
    // returns its default, so no switch on the kind is needed: an int 8 becomes {0, 8, 0, ""}.
    // Floats are kept as bits so that the comparison is exact. kind_of can be dereferenced since
    // the key comes from keys().
    Snapshot out;
    for (const std::string& key : s.keys()) {
        out[key] = {static_cast<int>(*s.kind_of(key)), s.get_int(key),
                    std::bit_cast<std::uint32_t>(s.get_float(key)), s.get_string(key)};
    }
    return out;
}

// A fault is set up by `make_fault` and lasts as long as the object it returns.
struct FailedWriteCase {
    const char* name;
    // A shared_ptr<void> remembers the destructor of the object it was made for, so a FileSizeCap
    // is undone when the pointer goes. Faults with nothing to undo return nullptr.
    std::function<std::shared_ptr<void>(const TempDir&, const fs::path& file)> make_fault;
    std::function<void(SettingsStore&)> write;
    // Whether the store works again once the fault is gone.
    bool recovers = true;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreFailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(SettingsStoreFailedWrite, ThrowsAndLeavesEveryValueAsItWas) {
    TempDir dir;
    const fs::path file = dir / "data/settings.db";
    auto store = SettingsStore::open(file);
    store->set_int("volume", 8);
    store->set_float("gamma", 1.25f);
    store->set_string("name", "pilot");
    const Snapshot before = snapshot(*store);

    {
        const auto fault = GetParam().make_fault(dir, file);
        EXPECT_THROW(GetParam().write(*store), StoreError);
        // Checked while the fault lasts: the failed write must not have changed the values the
        // store answers with.
        EXPECT_EQ(snapshot(*store), before);
    }
    // With the file removed or replaced, the end of the fault object restores nothing, so a later
    // write must go on throwing. The saved file is no longer there to reopen and compare, hence
    // the early return.
    if (!GetParam().recovers) {
        EXPECT_THROW(store->set_int("later", 1), StoreError);
        EXPECT_EQ(snapshot(*store), before);
        return;
    }
    store->set_int("later", 1);
    store.reset();
    store = SettingsStore::open(file);
    Snapshot expected = before;
    expected["later"] = {0, 1, 0, ""};
    EXPECT_EQ(snapshot(*store), expected);
}

// The journal cannot grow past its current size plus `headroom`; with some
// headroom part of the transaction reaches the journal before the failure.
auto disk_full(std::uintmax_t headroom = 0) {
    // Returns the function that sets the fault up, not the fault. The journal is measured when
    // that function runs, with the store open; when the case table is built the file does not
    // exist yet.
    return [headroom](const TempDir&, const fs::path& file) -> std::shared_ptr<void> {
        fs::path wal = file;
        wal += "-wal";
        return std::make_shared<FileSizeCap>(fs::file_size(wal) + headroom);
    };
}

// The disk-full cases cover an overwrite, a change of kind, a new key, and deleting one key or
// all. The long string gets 3 * 4120 = 12,360 bytes of room for 100,000 characters, so the failure
// comes after part of it is written. The final false marks the cases whose file is gone for good.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreFailedWrite,
    ::testing::Values(
        FailedWriteCase{"DiskFullOverwriteInt", disk_full(), [](SettingsStore& s) { s.set_int("volume", 3); }},
        FailedWriteCase{"DiskFullChangeKind", disk_full(), [](SettingsStore& s) { s.set_string("gamma", "high"); }},
        FailedWriteCase{"DiskFullNewKey", disk_full(), [](SettingsStore& s) { s.set_float("new", 1.0f); }},
        FailedWriteCase{"DiskFullLongStringPartlyWritten", disk_full(3 * 4120),
                        [](SettingsStore& s) { s.set_string("name", std::string(100'000, 'n')); }},
        FailedWriteCase{"DiskFullDeleteKey", disk_full(), [](SettingsStore& s) { s.delete_key("name"); }},
        FailedWriteCase{"DiskFullDeleteAll", disk_full(), [](SettingsStore& s) { s.delete_all(); }},
        FailedWriteCase{"FileRemoved",
                        [](const TempDir&, const fs::path& file) -> std::shared_ptr<void> {
                            // On POSIX systems a removed file can still be written through an open
                            // descriptor, so the write could seem to succeed and then vanish. The
                            // store has to notice and throw.
                            fs::remove(file);
                            return nullptr;
                        },
                        [](SettingsStore& s) { s.set_int("volume", 3); }, false},
        FailedWriteCase{"FolderRemoved",
                        [](const TempDir& d, const fs::path&) -> std::shared_ptr<void> {
                            fs::remove_all(d / "data");
                            return nullptr;
                        },
                        [](SettingsStore& s) { s.delete_key("name"); }, false},
        FailedWriteCase{"FileReplaced",
                        [](const TempDir& d, const fs::path& file) -> std::shared_ptr<void> {
                            // After the rename a file exists at the path again, but it is a
                            // different one. Checking that the path exists would not be enough to
                            // detect this.
                            write_file(d / "other.db", "");
                            fs::rename(d / "other.db", file);
                            return nullptr;
                        },
                        [](SettingsStore& s) { s.set_string("name", "ace"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Play goes on when the store stops taking writes (stop_saving_on_failure).

struct StopSavingCase {
    const char* name;
    std::function<std::shared_ptr<void>(SettingsStore&, const fs::path& file)> make_fault;
    // The write that meets the fault, and what it leaves readers seeing.
    std::function<void(SettingsStore&)> write;
    const char* key;
    std::function<void(const SettingsStore&)> check_session;
};

void PrintTo(const StopSavingCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreStopsSaving : public ::testing::TestWithParam<StopSavingCase> {};

TEST_P(SettingsStoreStopsSaving, ReportsOnceKeepsTheSessionAndLeavesTheFileAsItWas) {
    TempDir dir;
    const fs::path file = dir / "data/settings.db";
    auto store = SettingsStore::open(file);
    store->set_int("volume", 8);
    store->set_string("name", "pilot");
    const Snapshot saved = snapshot(*store);

    std::vector<std::string> reports;
    // From here a failed write calls the handler in place of throwing. The observer is set after
    // the first two writes, so acknowledged stays empty unless a later write is reported as
    // durable.
    store->stop_saving_on_failure([&](const StoreError& e) { reports.emplace_back(e.what()); });
    std::vector<std::string> acknowledged;
    store->set_write_observer([&](std::string_view key) { acknowledged.emplace_back(key); });
    {
        const auto fault = GetParam().make_fault(*store, file);
        EXPECT_NO_THROW(GetParam().write(*store));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(std::string("'") + GetParam().key + "'"), std::string::npos) << reports[0];
        EXPECT_FALSE(store->saving());
        // The session has to show the new state even though the file refused it, the reverse of
        // the throwing mode, where the old value comes back.
        GetParam().check_session(*store);
    }
    // The fault is gone, but nothing more reaches the file, and nothing more
    // is reported: a frame that writes every frame says it once.
    for (int i = 0; i < 100; ++i) store->set_int("coins", i);
    store->delete_key("volume");
    EXPECT_EQ(store->get_int("coins"), 99);
    EXPECT_FALSE(store->has_key("volume"));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(acknowledged.empty()) << "a write kept only in memory was reported durable";

    store.reset();
    store = SettingsStore::open(file);
    EXPECT_TRUE(store->notices().empty());
    // The file still holds volume 8 and name pilot: neither the failed write, nor coins, nor the
    // deletion of volume has reached it. Saving is on again because the stop belongs to the store
    // object and is not recorded in the file.
    EXPECT_EQ(snapshot(*store), saved);
    EXPECT_TRUE(store->saving());
}

// Serves both case tables whose maker is given the store. The refusal is not taken back at the end
// of the fault's block, hence the null pointer.
std::shared_ptr<void> read_only(SettingsStore& s, const fs::path&) {
    s.refuse_writes();
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreStopsSaving,
    ::testing::Values(
        StopSavingCase{"ReadOnlyOverwrite", read_only, [](SettingsStore& s) { s.set_int("volume", 3); }, "volume",
                       [](const SettingsStore& s) { EXPECT_EQ(s.get_int("volume"), 3); }},
        StopSavingCase{"ReadOnlyDelete", read_only, [](SettingsStore& s) { s.delete_key("name"); }, "name",
                       [](const SettingsStore& s) { EXPECT_FALSE(s.has_key("name")); }},
        StopSavingCase{"DiskFullNewKey",
                       [](SettingsStore&, const fs::path& file) -> std::shared_ptr<void> {
                           fs::path wal = file;
                           wal += "-wal";
                           return std::make_shared<FileSizeCap>(fs::file_size(wal));
                       },
                       [](SettingsStore& s) { s.set_string("pilot", std::string(10'000, 'p')); }, "pilot",
                       [](const SettingsStore& s) { EXPECT_EQ(s.get_string("pilot").size(), 10'000u); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreStopsSaving, WithoutItAFailedWriteStillThrowsAndTheStoreRecovers) {
    auto store = SettingsStore::open_in_memory();
    store->set_int("volume", 8);
    // No handler is installed here, so the refused write throws, volume still reads 8 and saving()
    // stays true.
    store->refuse_writes();
    EXPECT_THROW(store->set_int("volume", 3), StoreError);
    EXPECT_EQ(store->get_int("volume"), 8);
    EXPECT_TRUE(store->saving());
}

// ---------------------------------------------------------------------------
// Writes that belong together (a price and what it bought): all or none.

// A sale as the shops make it: an item owned, its price taken, one key
// deleted; the steps that make it catch a failed write's throw and go on.
void sale(SettingsStore& s) {
    // Swallows the StoreError, so write_together cannot rely on an exception leaving its function.
    // It has to remember a refused write itself, or the steps that did succeed would be committed
    // alone.
    auto step = [](auto&& write) {
        try {
            write();
        } catch (const StoreError&) {
        }
    };
    step([&] { s.set_int("robot_2", 2); });
    step([&] { s.set_int("coins", 1); });
    step([&] { s.delete_key("offer"); });
}

struct TogetherFault {
    const char* name;
    std::function<std::shared_ptr<void>(SettingsStore&, const fs::path& file)> make_fault;
    // Words the failure's text must hold (the key it met, the keys lost with it).
    std::vector<std::string> says;
};

void PrintTo(const TogetherFault& c, std::ostream* os) { *os << c.name; }

class SettingsStoreWriteTogether : public ::testing::TestWithParam<TogetherFault> {
protected:
    // Starting point for each case: 601 coins, robot_2 at 1 and an offer. A completed sale would
    // give 1, 2 and no offer, so a half-done sale differs from saved as well.
    void SetUp() override {
        store = SettingsStore::open(file);
        store->set_int("coins", 601);
        store->set_int("robot_2", 1);
        store->set_string("offer", "frost");
        saved = snapshot(*store);
    }
    TempDir dir;
    fs::path file = dir / "data/settings.db";
    std::unique_ptr<SettingsStore> store;
    Snapshot saved;

    void expect_file_as_saved() {
        store.reset();
        store = SettingsStore::open(file);
        EXPECT_EQ(snapshot(*store), saved);
    }
    void expect_says(const std::string& text) {
        for (const auto& word : GetParam().says) EXPECT_NE(text.find(word), std::string::npos) << text;
    }
};

TEST_P(SettingsStoreWriteTogether, WithoutStopSavingThrowsAndPutsEveryValueBack) {
    {
        const auto fault = GetParam().make_fault(*store, file);
        try {
            // sale catches each refused write, so the error seen here is one that write_together
            // throws once the function has run.
            store->write_together([&] { sale(*store); });
            ADD_FAILURE() << "no StoreError";
        } catch (const StoreError& e) {
            expect_says(e.what());
        }
        EXPECT_EQ(snapshot(*store), saved);
    }
    expect_file_as_saved();
}

TEST_P(SettingsStoreWriteTogether, UnderStopSavingTheRunKeepsAllAndTheFileNone) {
    std::vector<std::string> reports;
    store->stop_saving_on_failure([&](const StoreError& e) { reports.emplace_back(e.what()); });
    std::vector<std::string> acknowledged;
    store->set_write_observer([&](std::string_view key) { acknowledged.emplace_back(key); });
    {
        const auto fault = GetParam().make_fault(*store, file);
        EXPECT_NO_THROW(store->write_together([&] { sale(*store); }));
    }
    ASSERT_EQ(reports.size(), 1u);
    expect_says(reports[0]);
    EXPECT_EQ(store->stop_reason(), reports[0]);
    // The session shows the finished sale, including steps after the refused one: 2 for robot_2, 1
    // coin, no offer. The reopened file below still has 1, 601 and the offer, so neither the price
    // nor the item is saved without the other.
    EXPECT_EQ(store->get_int("robot_2"), 2);
    EXPECT_EQ(store->get_int("coins"), 1);
    EXPECT_FALSE(store->has_key("offer"));
    EXPECT_TRUE(acknowledged.empty()) << "a write kept only in memory was reported durable";
    expect_file_as_saved();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreWriteTogether,
    ::testing::Values(
        // The first write is taken, the second refused: the first must not
        // reach the file on its own.
        TogetherFault{"RefusedAfterTheFirst",
                      [](SettingsStore& s, const fs::path&) -> std::shared_ptr<void> {
                          // Lets one write through: robot_2 is taken and coins is refused. The
                          // message must name both, the key that met the failure and the one that
                          // is lost with it.
                          s.refuse_writes_after(1);
                          return nullptr;
                      },
                      {"'coins'", "'robot_2'"}},
        TogetherFault{"RefusedFromTheStart", read_only, {"'robot_2'"}},
        // Every write fits in memory; the journal cannot grow at the commit.
        TogetherFault{"DiskFullAtCommit",
                      [](SettingsStore&, const fs::path& file) -> std::shared_ptr<void> {
                          fs::path wal = file;
                          wal += "-wal";
                          // The three small writes pass, and the error comes when the transaction
                          // has to go into the journal. No single key is to blame, so the text
                          // lists all three in the order written.
                          return std::make_shared<FileSizeCap>(fs::file_size(wal));
                      },
                      {"'robot_2', 'coins', 'offer' together"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStoreWriteTogether, CommitsAllAtOnceAndJoinsAnOuterOne) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    auto store = SettingsStore::open(file);
    std::vector<std::string> acknowledged;
    store->set_write_observer([&](std::string_view key) { acknowledged.emplace_back(key); });
    store->write_together([&] {
        store->set_int("gems", 0);
        // The inner call must not commit on its own. If it did, mode_1 would be acknowledged here
        // and would stay in the file even if the outer function failed later.
        store->write_together([&] { store->set_int("mode_1", 1); });
        // Nothing is durable, so nothing is acknowledged, before the end.
        EXPECT_TRUE(acknowledged.empty());
        EXPECT_EQ(store->get_int("mode_1"), 1);
    });
    EXPECT_EQ(acknowledged, (std::vector<std::string>{"gems", "mode_1"}));
    store.reset();
    store = SettingsStore::open(file);
    EXPECT_EQ(store->get_int("mode_1"), 1);
    // gems was stored as 0, which is also what get_int returns for a missing key, so has_key is
    // needed to tell them apart.
    EXPECT_TRUE(store->has_key("gems"));
}

TEST(SettingsStoreWriteTogether, AnExceptionOfItsOwnPutsEveryValueBack) {
    auto store = SettingsStore::open_in_memory();
    store->set_int("coins", 5);
    // An exception that is not about the store undoes the group in the same way and comes out with
    // its own type, so the caller can still catch the logic_error.
    EXPECT_THROW(store->write_together([&] {
        store->set_int("coins", 0);
        store->set_int("robot_2", 2);
        throw std::logic_error("the shop changed its mind");
    }),
                 std::logic_error);
    EXPECT_EQ(store->get_int("coins"), 5);
    EXPECT_FALSE(store->has_key("robot_2"));
    store->set_int("later", 1);  // the transaction is closed
    EXPECT_EQ(store->get_int("later"), 1);
}

// ---------------------------------------------------------------------------
// Where the player's database lives.

class EnvGuard {
public:
    // Copies each value into a string, because the text behind getenv's pointer may be changed by
    // a later setenv. An unset variable is kept as nullopt and so stays distinct from one set to
    // empty text.
    EnvGuard() {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Runs when an assertion ends the test early too, so later tests in the process get the real
    // HOME back.
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) set(name, value);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SettingsStoreDefaultPath, FollowsXdgDataHomeAndFallsBackToHome) {
    struct Row {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // A trailing slash makes no difference. Unset, empty and relative values of XDG_DATA_HOME lead
    // to the folder under HOME; a relative path would otherwise place the save according to the
    // directory the game was started in.
    const Row rows[] = {
        {"/srv/xdg", "/srv/xdg/mechcity/settings.db"},
        {"/srv/xdg/", "/srv/xdg/mechcity/settings.db"},
        {std::nullopt, "/home/pilot/.local/share/mechcity/settings.db"},
        {"", "/home/pilot/.local/share/mechcity/settings.db"},
        {"relative/data", "/home/pilot/.local/share/mechcity/settings.db"},
    };
    EnvGuard guard;
    EnvGuard::set("HOME", "/home/pilot");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xdg.value_or("<unset>"));
        EnvGuard::set("XDG_DATA_HOME", row.xdg);
        EXPECT_EQ(SettingsStore::default_path().lexically_normal(), row.expected);
    }
}

}  // namespace
}  // namespace engine
