/*
 * Turns RGB pixels into a PNG file in an album folder, and works out where the user's pictures
 * live. save_capture builds the album and file names from the product name and the wall clock and
 * hands the image to the installed gallery. FolderGallery encodes the image first, writes it to a
 * part file, then links that file to the first free numbered name. Failures come back as a
 * GallerySave whose error text is set; system errors go through failed, which also decides the
 * permission.
 */
#include "engine/services/gallery.hpp"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"

namespace engine {

namespace fs = std::filesystem;

const char* to_string(GalleryPermission p) { return p == GalleryPermission::Denied ? "Denied" : "Granted"; }

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A read-only file system counts as a refusal too; other errors, such as a full disk (ENOSPC),
// leave the permission Granted.
bool refused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

GallerySave failed(int err, const fs::path& where, const std::string& doing) {
    GallerySave r;
    r.permission = refused(err) ? GalleryPermission::Denied : GalleryPermission::Granted;
    r.error = "Gallery: cannot " + doing + " " + quoted(where) + ": " + std::strerror(err);
    return r;
}

// Writes every byte or says why not.
int write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushing here brings out disk errors that write did not report, before the picture gets its
    // final name.
    return ::fsync(fd) == 0 ? 0 : errno;
}

std::string with_number(const std::string& name, int n) {
    std::string out = name;
    const std::string number = std::to_string(n);
    // The search resumes after the inserted number: with n = 2, "a{0}_b.png" becomes "a2_b.png".
    for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

std::string home() {
    const char* h = std::getenv("HOME");
    return h && *h == '/' ? h : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in the user-dirs file.
fs::path from_user_dirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path file = config && *config == '/' ? fs::path(config) : (home().empty() ? fs::path() : fs::path(home()) / ".config");
    if (file.empty()) return {};
    std::ifstream in(file / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The key is 18 characters, so a line needs at least 19; otherwise the opening quote would
        // pass for the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home().empty()) return {};
            // Dropping the 5 characters of $HOME turns "$HOME/Pictures" into "/home/u/Pictures"
            // when home is "/home/u".
            value = home() + value.substr(5);
        }
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

}  // namespace

std::vector<std::uint8_t> encode_png(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    // A 2 by 2 image needs 12 bytes; a shorter buffer would be read past its end. Widening before
    // multiplying keeps the product from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3))
        out.clear();
    return out;
}

std::string capture_file_name(const std::string& product, double utc_seconds) {
    const auto t = static_cast<std::time_t>(utc_seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &tm);
    // {0} stays in the name for the gallery to fill in, so two captures in the same second can
    // still get different names.
    return product + "_Capture{0}_" + stamp + ".png";
}

GallerySave save_capture(const RgbImage& image) {
    const std::string product = build_config().product_name;
    GallerySave r = gallery().save_image(image, product + " Captures", capture_file_name(product, clock().utc_now()));
    log_error(std::string("Permission result: ") + to_string(r.permission));
    if (!r.saved()) log_error(r.error);
    return r;
}

fs::path pictures_folder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/') return xdg;
    if (fs::path p = from_user_dirs(); !p.empty()) return p;
    return home().empty() ? fs::path() : fs::path(home()) / "Pictures";
}

GallerySave FolderGallery::save_image(const RgbImage& image, const std::string& album, const std::string& file_name) {
    if (pictures_.empty()) return failed(ENOENT, "~/Pictures", "find the pictures folder");
    const fs::path folder = pictures_ / album;
    const std::vector<std::uint8_t> png = encode_png(image);
    // Checked before the folder is made, so an empty image creates no album.
    if (png.empty()) {
        GallerySave r;
        r.error = "Gallery: no picture to save in " + quoted(folder) + " (an empty image)";
        return r;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failed(ec.value(), folder, "create the album folder");
    if (!fs::is_directory(folder, ec)) return failed(ENOTDIR, folder, "use the album folder");

    // Written aside and linked into place, so a full disk leaves no half
    // picture and a name taken meanwhile is never overwritten.
    const fs::path part = folder / ".capture.part";
    // In the same folder as the picture, because a hard link cannot cross file systems; O_TRUNC
    // drops what an interrupted run left in the part file.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(errno, folder, "write in the album folder");
    const int err = write_all(fd, png);
    ::close(fd);
    if (err != 0) {
        ::unlink(part.c_str());
        return failed(err, folder, "save " + with_number(file_name, 1) + " in");
    }
    for (int n = 1; n < 100000; ++n) {
        const fs::path target = folder / with_number(file_name, n);
        // link fails with EEXIST when the name exists, where rename would replace the file.
        if (::link(part.c_str(), target.c_str()) == 0) {
            ::unlink(part.c_str());
            GallerySave r;
            r.file = target;
            return r;
        }
        // Without {0} every n gives the same name, so a taken one is an error at once.
        if (errno == EEXIST && file_name.find("{0}") != std::string::npos) continue;
        // Kept because unlink may change errno.
        const int link_err = errno;
        ::unlink(part.c_str());
        return failed(link_err, target, "save");
    }
    ::unlink(part.c_str());
    return failed(EEXIST, folder, "find a new name in");
}

}  // namespace engine
