#include "engine/services/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {

void DesktopBrowser::launch(const std::string& url) {
    // The address goes as one argument, never through a shell.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        log_warning("Browser: cannot start xdg-open for " + url + ": " + std::strerror(err));
        return;
    }
    // Reaped on the side, so the frame never waits for the opener.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace engine
