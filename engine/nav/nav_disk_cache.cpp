/*
 * Stores each built tile as a fixed header followed by its payload, and reads it back through a
 * chain of checks. Both load and save first pass ensure_folder, which settles whether the folder
 * can be used and remembers the answer. load takes the header, then the payload, then looks for
 * the end of the file, and hands a mismatch to reject, which deletes the file and leaves a note.
 * save fills a temporary file and moves it to the name that load looks for. The counters and flags
 * are atomics and the notes sit behind a mutex, because several threads may be at work together.
 */
#include "engine/nav/nav_disk_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr char kMagic[8] = {'M', 'C', 'N', 'A', 'V', 'T', 'I', 'L'};
// A tile of the default settings is tens of kilobytes; anything claiming
// more than this is a damaged header, not a tile.
constexpr std::uint64_t kMaxPayload = 64ull << 20;

// Written and read as raw memory, so the fields are ordered to leave no padding: 8 + 4 + 4 + 8 + 8
// + 8 is the 40 that the assert checks.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t polygons;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

// The running value goes in as h and comes out as the result, so hashing pieces one after another
// equals hashing them joined.
std::uint64_t fnv(std::uint64_t h, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t checksum(const Header& h, const std::uint8_t* payload, std::size_t n) {
    std::uint64_t c = 1469598103934665603ull;
    c = fnv(c, &h.version, sizeof(h.version));
    c = fnv(c, &h.polygons, sizeof(h.polygons));
    c = fnv(c, &h.key, sizeof(h.key));
    c = fnv(c, &h.size, sizeof(h.size));
    return fnv(c, payload, n);
}

std::string hex(std::uint64_t key) {
    char buf[17];
    std::snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(key));
    return buf;
}

// One folder level, private to this user. An existing entry must be a real
// directory (not a link) that we own, so another user cannot plant tiles.
bool make_private_dir(const std::filesystem::path& p, std::string& why) {
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // lstat looks at the entry itself, where stat would follow a link and report the directory
    // behind it.
    if (::lstat(p.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "not a directory";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = "owned by another user";
        return false;
    }
    return true;
}

}  // namespace

NavDiskCache::NavDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path NavDiskCache::default_folder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "mechcity" / "nav";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "mechcity" / "nav";
    return {};
}

std::filesystem::path NavDiskCache::file_for(std::uint64_t key) const { return folder_ / (hex(key) + ".tile"); }

bool NavDiskCache::ensure_folder() {
    int state = folder_state_.load();
    if (state != 0) return state > 0;
    // The levels above our own (the cache root) may be shared system
    // folders; only the two we add must be ours.
    std::error_code ec;
    const std::filesystem::path game = folder_.parent_path();
    // The error code is ignored because a missing parent makes the mkdir below fail, and that
    // failure fills in why.
    if (!game.parent_path().empty()) std::filesystem::create_directories(game.parent_path(), ec);
    std::string why;
    const bool ok = make_private_dir(game, why) && make_private_dir(folder_, why);
    // Threads may get here together; the exchange lets just the first one to fail write the note.
    if (!ok && folder_state_.exchange(-1) != -1)
        note("Navigation cache folder " + folder_.string() + " is unusable (" + why +
                    "); tiles are built every run");
    if (ok) folder_state_ = 1;
    return ok;
}

void NavDiskCache::note(std::string line) {
    std::lock_guard<std::mutex> lock(notes_mutex_);
    notes_.push_back(std::move(line));
}

std::vector<std::string> NavDiskCache::take_notes() {
    std::lock_guard<std::mutex> lock(notes_mutex_);
    return std::exchange(notes_, {});
}

void NavDiskCache::reject(const std::filesystem::path& file, std::uint64_t key, const std::string& why) {
    ++rejected_;
    note("Navigation cache " + file.string() + ": " + why + "; tile " + hex(key) + " is built again");
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// Each check comes before the step that relies on it, and out is written only when all have
// passed, so a false return leaves the caller's tile as it was. A file that cannot be opened
// counts as a plain miss, with no note.
bool NavDiskCache::load(std::uint64_t key, NavTileData& out) {
    // Nothing is read from a folder that is not ours.
    if (folder_.empty() || !ensure_folder()) return false;
    const std::filesystem::path file = file_for(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof(h))) {
        reject(file, key, "truncated header");
        return false;
    }
    if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0) {
        reject(file, key, "not a tile file");
        return false;
    }
    if (h.version != kFormatVersion) {
        reject(file, key, "format " + std::to_string(h.version) + ", expected " + std::to_string(kFormatVersion));
        return false;
    }
    if (h.key != key) {
        reject(file, key, "holds tile " + hex(h.key));
        return false;
    }
    // Tested before the vector is sized, or a damaged header could ask for a huge allocation.
    if (h.size > kMaxPayload) {
        reject(file, key, "claims " + std::to_string(h.size) + " bytes");
        return false;
    }
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(h.size));
    if (h.size > 0 && !in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(h.size))) {
        reject(file, key, "truncated: " + std::to_string(in.gcount()) + " of " + std::to_string(h.size) + " bytes");
        return false;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        reject(file, key, "longer than its header says");
        return false;
    }
    if (checksum(h, payload.data(), payload.size()) != h.checksum) {
        reject(file, key, "checksum mismatch");
        return false;
    }
    out.bytes = std::move(payload);
    out.polygons = static_cast<int>(h.polygons);
    out.error.clear();
    ++loaded_;
    return true;
}

void NavDiskCache::save(std::uint64_t key, const NavTileData& tile) {
    if (folder_.empty() || !tile.error.empty() || !ensure_folder()) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.version = kFormatVersion;
    h.polygons = static_cast<std::uint32_t>(tile.polygons);
    h.key = key;
    h.size = tile.bytes.size();
    h.checksum = checksum(h, tile.bytes.data(), tile.bytes.size());

    static std::atomic<unsigned> serial{0};
    const std::filesystem::path file = file_for(key);
    // The process id keeps two runs apart and the serial two threads of one run. Being in the same
    // folder lets rename replace the final file in one step.
    const std::filesystem::path tmp =
        folder_ / ("." + hex(key) + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp");
    auto fail = [&](const char* what) {
        // Read before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(tmp.c_str());
        if (!write_warned_.exchange(true))
            note("Navigation cache " + tmp.string() + ": " + what + " failed (" + std::strerror(err) +
                        "); tiles are not kept");
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("create");
        return;
    }
    // write may take fewer bytes than it was given, so this goes on from where it stopped, and
    // tries again when a signal interrupts it.
    auto write_all = [fd](const void* p, std::size_t n) {
        const auto* b = static_cast<const char*>(p);
        while (n > 0) {
            const ssize_t w = ::write(fd, b, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            b += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    };
    const bool written = write_all(&h, sizeof(h)) && write_all(tile.bytes.data(), tile.bytes.size());
    // close comes first in the test so that the descriptor is closed even after a failed write,
    // and because a write error may be reported only then.
    if (::close(fd) != 0 || !written) {
        fail("write");
        return;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        fail("rename");
        return;
    }
    ++saved_;
}

}  // namespace engine
