#pragma once
// The console's commands for the platform services: the simulated ad network
// (`ads ...` and its checks), the application-state notice, the simulated
// clock, and what the browser opened, the share sheet shared and whether the
// game asked to quit.
// Self-contained, so the console's command table only routes to them.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// What a service command asks of the console: a script error, or a check.
struct ServiceCommandResult {
    std::string error;
    std::optional<bool> check;
    std::string expected, actual;
};

// Where the last matched expect-opened / expect-shared stopped.
struct ServiceCursors {
    std::size_t opened = 0;
    std::size_t shared = 0;
    std::size_t notices = 0;
};

// Runs `tokens` (the command word first, strings still quoted) when it is a
// service command; nothing when it is not.
std::optional<ServiceCommandResult> run_service_command(const std::vector<std::string>& tokens,
                                                        ServiceCursors& cursors, std::ostream& out);

// Installs the ad network for a console run: the build configuration of the
// content folder, with the console's defaults (every kind fills, no latency),
// so scripts that do not care about ads are not disturbed by them. A missing
// or wrong file is printed as a content notice; the run goes on without ids.
void install_console_ad_network(const std::filesystem::path& content, std::ostream& out);

}  // namespace sim
