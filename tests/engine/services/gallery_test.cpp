// The gallery saver on real folders: PNG files that decode to the picture
// given, and a folder that cannot be written (read-only, or on a full disk)
// reported by folder and reason, with nothing lost that was saved before.
#include "engine/services/gallery.hpp"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/world.hpp"
#include "engine/services/services.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A fresh folder in the build tree (the tests' working folder), so nothing
// reaches the user's own pictures.
class BuildTreeDir {
public:
    BuildTreeDir() {
        // mkdtemp writes the final name over the six X's in place, so it needs a string of its own
        // that it may change.
        std::string tmpl = (fs::current_path() / "gallery-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    // Tests leave read-only folders behind, and nothing can be deleted from those, so the owner's
    // rights are given back first. An entry gets them before the iterator steps on and goes down
    // into it. Error codes are used because a destructor must not throw.
    ~BuildTreeDir() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(path_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Root writes into any folder whatever its mode; without the capabilities
// that let it, a read-only folder refuses root as it refuses a player.
class FolderModesApply {
public:
    FolderModesApply() {
        // If the capabilities cannot be read, lowered_ stays false and the destructor leaves them
        // alone.
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Only the effective set is lowered. The permitted set keeps the three, and that is what
        // allows the destructor to raise them again. All three have numbers below 32, so they sit
        // in the first of the two words.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FolderModesApply() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }

private:
    // Process id 0 means the calling thread. Linux keeps capabilities per thread, so the save
    // under test has to run on the thread that made this object.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// Red follows the column, green the row, and blue is fixed, so swapped axes or channels would
// show: pixel x 1, y 2 is 7, 22, 200. Values wrap at 256: column 63 gives 441, stored as 185.
RgbImage gradient(int w, int h) {
    RgbImage img{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgb.insert(img.rgb.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 200});
    return img;
}

// The picture a PNG file holds, as 24-bit RGB; nothing when it is not one.
std::optional<RgbImage> decode(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    // The 3 asks for RGB whatever the file holds; n receives the file's own channel count and is
    // not used.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!data) return std::nullopt;
    // Copied before the decoder's buffer is freed. The cast makes the product a size_t from the
    // start, so a large picture cannot overflow an int; 7 by 5 gives 105 bytes.
    RgbImage img{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 3)};
    stbi_image_free(data);
    return img;
}

// Sorted because a directory is listed in no fixed order, and two listings are compared. A folder
// that does not exist gives an empty list, not an exception.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

const std::string kAlbum = "mechcity Captures";
// The gallery replaces {0} with the capture's number, so the same name given twice can yield two
// files.
const std::string kName = "mechcity_Capture{0}_2027-01-01_00-00-00.png";

TEST(FolderGallery, SavesRealPngsAndNeverReplacesAnEarlierCapture) {
    BuildTreeDir dir;
    // The Pictures folder does not exist yet; the first save has to make it and the album inside
    // it.
    FolderGallery gallery(dir.path() / "Pictures");
    const RgbImage first = gradient(7, 5), second = gradient(3, 9);
    const GallerySave a = gallery.save_image(first, kAlbum, kName);
    // The same second again (or a clock set back onto it): a new number.
    const GallerySave b = gallery.save_image(second, kAlbum, kName);
    ASSERT_TRUE(a.saved()) << a.error;
    ASSERT_TRUE(b.saved()) << b.error;
    EXPECT_EQ(a.permission, GalleryPermission::Granted);
    EXPECT_EQ(a.file, dir.path() / "Pictures" / kAlbum / "mechcity_Capture1_2027-01-01_00-00-00.png");
    EXPECT_EQ(b.file, dir.path() / "Pictures" / kAlbum / "mechcity_Capture2_2027-01-01_00-00-00.png");
    // Both files are read only after both saves, so this also shows that the second left the first
    // as it was. The pictures differ in size, so a mix-up could not go unseen.
    for (const auto& [save, image] : {std::pair{a, first}, std::pair{b, second}}) {
        const auto read = decode(save.file);
        ASSERT_TRUE(read) << save.file;
        EXPECT_EQ(read->width, image.width);
        EXPECT_EQ(read->height, image.height);
        EXPECT_EQ(read->rgb, image.rgb);
    }
}

// A folder that cannot take the picture: what it says, and what it keeps.
struct UnwritableCase {
    const char* name;
    // Makes the fault under `pictures` (which holds one earlier capture);
    // the fault lasts as long as what it returns.
    std::function<std::shared_ptr<void>(const fs::path& pictures)> make_fault;
    // Denied is for a folder that refuses access. A disk that fills up during the write is a
    // failed save with the permission still Granted.
    GalleryPermission permission;
    const char* folder;  // under `pictures`, named in the error
    const char* reason;
};

// GoogleTest finds this by its name and shows the case's name where it would otherwise print raw
// bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class FolderGalleryUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(FolderGalleryUnwritable, SaysWhichFolderAndWhyAndLosesNothing) {
    BuildTreeDir dir;
    const fs::path pictures = dir.path() / "Pictures";
    FolderGallery gallery(pictures);
    // Saved before the fault exists, so there is something to lose.
    const GallerySave earlier = gallery.save_image(gradient(4, 4), kAlbum, kName);
    ASSERT_TRUE(earlier.saved()) << earlier.error;
    const auto album_before = names_in(pictures / kAlbum);

    GallerySave r;
    {
        // The guard lives only in this block: the fault is lifted before the checks list the album
        // and read the files.
        const auto fault = GetParam().make_fault(pictures);
        r = gallery.save_image(gradient(64, 64), kAlbum, kName);
    }
    EXPECT_FALSE(r.saved());
    EXPECT_TRUE(r.file.empty());
    EXPECT_EQ(r.permission, GetParam().permission);
    // The quotes are part of the search, so a longer path that merely begins with this folder does
    // not match.
    EXPECT_NE(r.error.find("'" + (pictures / GetParam().folder).string() + "'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
    // No half picture, and the earlier one as it was.
    EXPECT_EQ(names_in(pictures / kAlbum), album_before);
    const auto read = decode(earlier.file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgb, gradient(4, 4).rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderGalleryUnwritable,
    ::testing::Values(
        UnwritableCase{"ReadOnlyAlbum",
                       [](const fs::path& pictures) -> std::shared_ptr<void> {
                           // Read and execute stay, so the album can still be listed and its files
                           // opened, but no entry can be added.
                           fs::permissions(pictures / kAlbum, fs::perms::owner_read | fs::perms::owner_exec);
                           return std::make_shared<FolderModesApply>();
                       },
                       GalleryPermission::Denied, "mechcity Captures", "Permission denied"},
        UnwritableCase{"FullDisk",
                       [](const fs::path&) -> std::shared_ptr<void> { return std::make_shared<store_test::FileSizeCap>(64); },
                       GalleryPermission::Granted, "mechcity Captures", "File too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderGallery, AReadOnlyPicturesFolderDeniesTheNewAlbum) {
    BuildTreeDir dir;
    const fs::path pictures = dir.path() / "Pictures";
    fs::create_directories(pictures);
    // The album is not there yet, so the step that fails is making it, one level above the
    // read-only album of the cases before.
    fs::permissions(pictures, fs::perms::owner_read | fs::perms::owner_exec);
    GallerySave r;
    {
        FolderModesApply modes;
        r = FolderGallery(pictures).save_image(gradient(2, 2), kAlbum, kName);
    }
    EXPECT_EQ(r.permission, GalleryPermission::Denied);
    EXPECT_NE(r.error.find("cannot create the album folder '" + (pictures / kAlbum).string() + "': Permission denied"),
              std::string::npos)
        << r.error;
    EXPECT_TRUE(names_in(pictures).empty());
}

TEST(SaveCapture, NamesTheAlbumAndFileAfterTheProductAndLogsThePermission) {
    reset_services();
    World w;
    // After reset_services() the gallery is expected to be the recording one, which keeps what it
    // is given where the test can read it.
    auto* recording = dynamic_cast<RecordingGallery*>(&gallery());
    ASSERT_NE(recording, nullptr);
    save_capture(gradient(2, 2));
    ASSERT_EQ(recording->saved().size(), 1u);
    EXPECT_EQ(recording->saved()[0].album, "mechcity Captures");
    // The recorded name still holds the {0}: numbering is the gallery's work, not
    // save_capture()'s.
    EXPECT_EQ(recording->saved()[0].file_name, capture_file_name("mechcity", engine::clock().utc_now()));
    ASSERT_FALSE(w.log().lines().empty());
    EXPECT_EQ(w.log().lines().back().text, "Permission result: Granted");
    // The permission line is logged at Error level even when the answer is Granted.
    EXPECT_EQ(w.log().lines().back().level, LogLevel::Error);

    // A denied save: the permission line, then the reason.
    BuildTreeDir dir;
    fs::create_directories(dir.path() / "Pictures");
    fs::permissions(dir.path() / "Pictures", fs::perms::owner_read | fs::perms::owner_exec);
    // From here on the captures go to a real folder, so a real refusal reaches the log.
    services().gallery = std::make_unique<FolderGallery>(dir.path() / "Pictures");
    {
        FolderModesApply modes;
        save_capture(gradient(2, 2));
    }
    const auto& lines = w.log().lines();
    ASSERT_GE(lines.size(), 2u);
    // Counted from the end, because the log still holds the line of the first save.
    EXPECT_EQ(lines[lines.size() - 2].text, "Permission result: Denied");
    EXPECT_NE(lines.back().text.find("Permission denied"), std::string::npos) << lines.back().text;
    // Puts the services back, so that later tests do not keep a gallery whose folder is removed
    // when this test ends.
    reset_services();
}

TEST(CaptureFileName, KeepsThePlaceholderAndFormatsTheLocalTime) {
    const char* saved = std::getenv("TZ");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv.
    const std::optional<std::string> tz = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // The C library keeps its own copy of the zone; this makes it read TZ again.
    tzset();
    // 1798761600 is midnight UTC at the start of 2027, and 3723 seconds are 1 h 2 min 3 s.
    EXPECT_EQ(capture_file_name("mechcity", 1798761600.0 + 3723), "mechcity_Capture{0}_2027-01-01_01-02-03.png");
    // A clock set before 1970 still names a file.
    EXPECT_EQ(capture_file_name("mechcity", -1.0), "mechcity_Capture{0}_1969-12-31_23-59-59.png");
    // The checks above are EXPECTs, which do not leave the test, so this restore runs even when
    // one fails. A variable that was unset is unset again, not left empty.
    if (tz)
        setenv("TZ", tz->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(PicturesFolder, FollowsXdgThenTheUserDirsFileThenHome) {
    BuildTreeDir dir;
    const fs::path config = dir.path() / "config";
    fs::create_directories(config);
    struct Row {
        const char* xdg_pictures;  // nullptr: unset
        const char* user_dirs;     // the user-dirs file's line, nullptr: no file
        fs::path expected;
    };
    // An absolute path in the variable wins. A relative one is passed over for the user-dirs file,
    // where $HOME is expanded. A file that names only another folder counts as none, and Pictures
    // under HOME is the last resort.
    const Row rows[] = {
        {"/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pics"},
        {"relative/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/pilot/Bilder"},
        {nullptr, "XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
        {nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"", "/home/pilot/Pictures"},
        {nullptr, nullptr, "/home/pilot/Pictures"},
    };
    const char* names[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    setenv("HOME", "/home/pilot", 1);
    // Points the lookup at the test's own folder, so the user-dirs file of whoever runs the test
    // is not read.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.xdg_pictures ? row.xdg_pictures : "<unset>") + " / " +
                     (row.user_dirs ? row.user_dirs : "<no file>"));
        if (row.xdg_pictures)
            setenv("XDG_PICTURES_DIR", row.xdg_pictures, 1);
        else
            unsetenv("XDG_PICTURES_DIR");
        // Clears the file of the row before, which would otherwise answer for a row that has none.
        fs::remove(config / "user-dirs.dirs");
        // The comment line on top makes the reader skip a line that is not an entry, as in a real
        // file.
        if (row.user_dirs) std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << row.user_dirs << "\n";
        EXPECT_EQ(pictures_folder(), row.expected);
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
