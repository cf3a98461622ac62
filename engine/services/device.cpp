/*
 * Reads memory, system name and network state from the Linux machine, returning an override first
 * when one is set and falling back to 0, "Linux" or NotReachable when a reading fails.
 */
#include "engine/services/device.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {

int DesktopDevice::memory_mb() const {
    if (memory_override) return *memory_override;
    long pages = sysconf(_SC_PHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return 0;
    // Widened before multiplying: 1048576 pages of 4096 bytes give 4096, though the byte count
    // itself exceeds an int.
    return static_cast<int>(static_cast<long long>(pages) * page / (1024 * 1024));
}

std::string DesktopDevice::os_description() const {
    if (os_override) return *os_override;
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

Reachability DesktopDevice::reachability() const {
    if (reachability_override) return *reachability_override;
    // Any interface other than loopback that is up counts as a local network.
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an empty loop instead of throwing.
    for (auto& e : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        if (e.path().filename() == "lo") continue;
        std::ifstream in(e.path() / "operstate");
        std::string state;
        if (in >> state && state == "up") return Reachability::ViaLocalArea;
    }
    return Reachability::NotReachable;
}

}  // namespace engine
