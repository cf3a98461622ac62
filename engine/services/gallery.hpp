#pragma once
// The gallery saver: stores a picture in a named album of the device's
// gallery and reports the permission result. The desktop's gallery is the
// user's pictures folder ($XDG_PICTURES_DIR, the user-dirs file, or
// ~/Pictures); an album is a folder in it and each picture a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// 24 bits a pixel, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

// "Granted" when the album could be written to (a save can still fail on a
// full disk), "Denied" when the system refused it.
enum class GalleryPermission { Granted, Denied };
const char* to_string(GalleryPermission p);

struct GallerySave {
    GalleryPermission permission = GalleryPermission::Granted;
    std::filesystem::path file;  // the picture written; empty when none was
    // Empty on success; otherwise names the folder (or file) and the reason.
    std::string error;
    [[nodiscard]] bool saved() const { return error.empty(); }
};

class GallerySaver {
public:
    virtual ~GallerySaver() = default;
    // Saves `image` in `album` under `file_name`, where "{0}" stands for a
    // number that makes the name new in the album, so a capture never
    // replaces an earlier one. A save that fails leaves nothing behind.
    virtual GallerySave save_image(const RgbImage& image, const std::string& album, const std::string& file_name) = 0;
};

// Headless: keeps what it was given, writes nothing.
class RecordingGallery : public GallerySaver {
public:
    struct Saved {
        std::string album, file_name;
        int width = 0, height = 0;
    };
    GallerySave save_image(const RgbImage& image, const std::string& album, const std::string& file_name) override {
        saved_.push_back({album, file_name, image.width, image.height});
        return {};
    }
    [[nodiscard]] const std::vector<Saved>& saved() const { return saved_; }

private:
    std::vector<Saved> saved_;
};

// Albums as folders under `pictures`.
class FolderGallery : public GallerySaver {
public:
    explicit FolderGallery(std::filesystem::path pictures) : pictures_(std::move(pictures)) {}
    GallerySave save_image(const RgbImage& image, const std::string& album, const std::string& file_name) override;
    [[nodiscard]] const std::filesystem::path& pictures() const { return pictures_; }

private:
    std::filesystem::path pictures_;
};

// The user's pictures folder: an absolute $XDG_PICTURES_DIR, else the one
// named in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else
// ~/Pictures. Empty when there is no home to put it in.
std::filesystem::path pictures_folder();

// A capture as the colouring board (and the window) saves it: in the album
// "<product> Captures", named "<product>_Capture{0}_<yyyy-MM-dd_HH-mm-ss>.png"
// from the wall clock in local time. The permission result is logged at
// error level as "Permission result: " and its name, and a failed save's
// error after it.
GallerySave save_capture(const RgbImage& image);
// The file name of a capture taken at `utc_seconds` (local time).
std::string capture_file_name(const std::string& product, double utc_seconds);

// A PNG file's bytes for `image`; empty when the image is empty.
std::vector<std::uint8_t> encode_png(const RgbImage& image);

}  // namespace engine
