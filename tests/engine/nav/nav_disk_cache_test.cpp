// Navigation tiles kept on disk between runs: what is read back, what is
// built again, and that a damaged file is never trusted.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_disk_cache.hpp"
#include "engine/nav/nav_tile_cache.hpp"
#include "tests/engine/nav/nav_test_support.hpp"

namespace {

using namespace navtest;
namespace fs = std::filesystem;

// A fresh cache folder attached to the process's tile cache; the memory
// cache is emptied so each "run" below starts as a new process would.
class NavDiskCacheTest : public ::testing::Test {
protected:
    // Runs before each test and leaves an attached, empty cache. The process id and test name in
    // the path keep tests, and processes running side by side, out of each other's files.
    void SetUp() override {
        register_nav_types();
        root = fs::temp_directory_path() /
               ("mechcity-navcache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left under the same name would be loaded by the first bake, and the saved counts
        // would come out too low.
        fs::remove_all(root);
        folder = root / "mechcity" / "nav";
        attach();
    }
    void TearDown() override {
        // The tile cache is shared by the whole process, so the disk cache is detached before its
        // folder is deleted; otherwise later tests would still be using it.
        NavTileCache::shared().set_disk(nullptr);
        NavTileCache::shared().clear();
        fs::remove_all(root);
    }
    void attach() {
        // A new object starts its counts at zero, while the files already in the folder stay. Read
        // any count you still need before calling this.
        disk = std::make_shared<NavDiskCache>(folder);
        NavTileCache::shared().set_disk(disk);
        NavTileCache::shared().clear();
    }
    // One run: a 24 m square of ground in 8 m tiles with a wall at `wall_x`;
    // bakes, checks the wall is walked around, and returns the warnings.
    std::vector<std::string> bake(float wall_x = 0) {
        // The world lasts for one call only, so tiles can pass from one bake to the next only
        // through the tile cache and its folder.
        World w;
        NavBuildSettings s;
        s.tile_size = 8;
        w.system<NavSystem>().set_build_settings(s);
        add_plane(w, "Ground", {0, 0, 0}, 24, 24);
        add_obstacle(w, "Wall", {wall_x, 0, 0}, {2, 3, 14});
        // No bake is asked for by name: this query brings it about. The ends lie 5 m either side
        // of the wall's middle, so a straight path would have just two corners.
        NavPath p = w.system<NavSystem>().calculate_path({wall_x - 5, 0, 0}, {wall_x + 5, 0, 0});
        EXPECT_EQ(p.status, NavPathStatus::Complete);
        EXPECT_GT(p.corners.size(), 2u) << "the path must go around the wall";
        tiles = w.system<NavSystem>().stats().tiles;
        std::vector<std::string> warnings;
        for (const LogLine& l : w.log().lines())
            if (l.level == LogLevel::Warning) warnings.push_back(l.text);
        return warnings;
    }
    std::vector<fs::path> files() const {
        // Needs an existing folder, as the iterator throws without one. The order of entries is
        // unspecified.
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
        return out;
    }

    fs::path root, folder;
    std::shared_ptr<NavDiskCache> disk;
    int tiles = 0;
};

TEST_F(NavDiskCacheTest, AnUnchangedSceneLoadsEveryTileFromDisk) {
    EXPECT_TRUE(bake().empty());
    const int saved = disk->counts().saved;
    // Guards the comparisons below, which would prove little with hardly any tiles.
    ASSERT_GT(saved, 4);
    EXPECT_EQ(static_cast<int>(files().size()), saved);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits. The fixture never creates this folder, so the mode is the
    // cache's own doing.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the cache folder is private";

    attach();
    EXPECT_TRUE(bake().empty());
    EXPECT_EQ(disk->counts().loaded, saved);
    EXPECT_EQ(disk->counts().saved, 0) << "nothing was built again";
    EXPECT_EQ(disk->counts().rejected, 0);
}

TEST_F(NavDiskCacheTest, AChangedSceneRebuildsOnlyTheTilesItChanged) {
    bake(0);
    const int first = disk->counts().saved;
    attach();
    // The wall goes from x -1..1 to 5..7, still inside the ground, so the number of tiles stays
    // the same and loaded plus saved must equal the first count.
    bake(6);  // the wall moves into other tiles
    const auto c = disk->counts();
    EXPECT_GT(c.saved, 0) << "tiles the wall left or reached are built";
    EXPECT_GT(c.loaded, 0) << "tiles far from the wall are read back";
    EXPECT_EQ(c.loaded + c.saved, first);
    EXPECT_EQ(c.rejected, 0);
}

// Ways a tile file goes bad: each must be noticed, logged with the file's
// name, removed and built again, and the mesh must come out whole.
struct Damage {
    const char* name;
    const char* reason;  // what the warning says
    // `file` is the one to damage; `other` is a second, intact tile file for cases that need one.
    std::function<void(const fs::path& file, const fs::path& other)> apply;
};

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void write_all(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller attaches the cache again.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(NavDiskCacheTest, ADamagedTileFileIsRebuiltWithALogLine) {
    const Damage cases[] = {
        {"empty", "truncated header", [](const fs::path& f, const fs::path&) { write_all(f, ""); }},
        {"cut in the header", "truncated header",
         [](const fs::path& f, const fs::path&) { write_all(f, read_all(f).substr(0, 20)); }},
        {"cut in the tile", "truncated",
         [](const fs::path& f, const fs::path&) {
             const std::string b = read_all(f);
             write_all(f, b.substr(0, b.size() - 7));
         }},
        {"a flipped byte", "checksum mismatch",
         [](const fs::path& f, const fs::path&) {
             std::string b = read_all(f);
             // Flipping one bit always changes the byte and leaves the length alone, so a size
             // check cannot notice it.
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x10);
             write_all(f, b);
         }},
        {"bytes after the end", "longer than its header says",
         [](const fs::path& f, const fs::path&) { write_all(f, read_all(f) + "xx"); }},
        {"not ours", "not a tile file",
         [](const fs::path& f, const fs::path&) { write_all(f, std::string(200, 'z')); }},
        {"an older format", "format 0",
         [](const fs::path& f, const fs::path&) {
             std::string b = read_all(f);
             // Zeroes the four bytes from offset 8, which the warning then reports as format 0;
             // the eight bytes before them stay intact.
             b[8] = b[9] = b[10] = b[11] = 0;
             write_all(f, b);
         }},
        {"another tile's file", "holds tile",
         [](const fs::path& f, const fs::path& other) { fs::copy_file(other, f, fs::copy_options::overwrite_existing); }},
    };
    bake();
    const int all = disk->counts().saved;
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        auto list = files();
        ASSERT_GE(list.size(), 2u);
        // Sorting makes the choice of victim independent of directory order.
        std::sort(list.begin(), list.end());
        const fs::path victim = list[0];
        d.apply(victim, list[1]);

        attach();
        const auto warnings = bake();
        const auto c = disk->counts();
        EXPECT_EQ(c.rejected, 1);
        EXPECT_EQ(c.saved, 1) << "the damaged tile is built and written again";
        EXPECT_EQ(c.loaded, all - 1);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(victim.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(d.reason), std::string::npos) << warnings[0];

        attach();  // the rewritten file is sound again
        EXPECT_TRUE(bake().empty());
        EXPECT_EQ(disk->counts().loaded, all);
    }
}

TEST_F(NavDiskCacheTest, AnUnusableFolderOnlyCostsTheBake) {
    // Only the parent is made, so that a plain file can take the folder's own path.
    fs::create_directories(folder.parent_path());
    write_all(folder, "a file where the folder should be");
    attach();
    const auto warnings = bake();
    EXPECT_GT(tiles, 4);
    ASSERT_EQ(warnings.size(), 1u) << "said once, not per tile";
    EXPECT_NE(warnings[0].find("unusable"), std::string::npos) << warnings[0];
    EXPECT_EQ(disk->counts().saved, 0);
}

}  // namespace
