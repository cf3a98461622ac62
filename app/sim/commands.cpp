/*
 * Maps each command word to its usage text, word limits and handler in one constant table, which
 * callers list through commands() or search through find_command. The limits include the command
 * word and protect the handlers: cmd_expect, for one, reads its third word without a size test, so
 * a lower minimum here would let it read past the end. Service entries have wide limits because
 * their handler checks the words itself.
 */
#include "app/sim/commands.hpp"

#include <algorithm>

namespace sim {

namespace {

// In effect no upper limit, for the free-text entries. Their minimum of 1 lets a line without text
// reach the handler, where expect-log answers with its own usage error and echo prints what is
// left of the line.
constexpr std::size_t kAny = 1000;

// Kept in the order app/sim/README.md lists them.
constexpr Command kCommands[] = {
    {"load", "load NAME | load #INDEX", 2, 2, false, cmd_load},
    {"frames", "frames N", 2, 2, false, cmd_frames},
    {"run", "run SECONDS", 2, 2, false, cmd_run},
    {"wait-until", "wait-until EXPR OP VALUE SECONDS", 5, 5, false, cmd_wait_until},
    {"call", "call EXPR OP [ARG]", 3, 4, false, cmd_call},
    {"press", "press EXPR", 2, 2, false, cmd_press},
    {"press-shown", "press-shown EXPR", 2, 2, false, cmd_press_shown},
    {"tap", "tap X Y", 3, 3, false, cmd_tap},
    {"pointer", "pointer down|move|up X Y [FINGER]", 4, 5, false, cmd_pointer},
    {"key", "key NAME [down|up]", 2, 3, false, cmd_key},
    {"set", "set EXPR VALUE", 3, 3, false, cmd_set},
    {"print", "print EXPR", 2, 2, false, cmd_print},
    {"expect", "expect EXPR VALUE", 3, 3, false, cmd_expect},
    {"expect-between", "expect-between EXPR LOW HIGH", 4, 4, false, cmd_expect_between},
    {"expect-same", "expect-same EXPR EXPR", 3, 3, false, cmd_expect_same},
    {"pref", "pref int|float|string KEY VALUE", 4, 4, false, cmd_pref},
    {"expect-pref", "expect-pref int|float|string KEY VALUE", 4, 4, false, cmd_expect_pref},
    {"store", "store read-only | store refuse-after N", 2, 3, false, cmd_store},
    {"expect-log", "expect-log TEXT", 1, kAny, true, cmd_expect_log},
    {"expect-log-count", "expect-log-count N TEXT", 1, kAny, true, cmd_expect_log_count},
    {"expect-event", "expect-event TEXT", 1, kAny, true, cmd_expect_event},
    {"device", "device memory MB | device os TEXT | device network none|carrier|wifi", 3, 3, false, cmd_device},
    {"expect-count", "expect-count TYPE N", 3, 3, false, cmd_expect_count},
    {"axis", "axis NAME VALUE", 3, 3, false, cmd_axis},
    {"button", "button NAME down|up", 3, 3, false, cmd_button},
    {"dump", "dump [EXPR]", 1, 2, false, cmd_dump},
    {"echo", "echo TEXT", 1, kAny, true, cmd_echo},
    {"profile", "profile on|off", 2, 2, false, cmd_profile},
    // The services' commands check their own words (app/sim/ads_commands.cpp).
    {"ads", "ads fill|latency|fail KIND ... | ads finish|close|state", 1, 8, false, cmd_service},
    {"expect-ad-requests", "expect-ad-requests KIND N", 1, 8, false, cmd_service},
    {"expect-banners", "expect-banners N", 1, 8, false, cmd_service},
    {"expect-showing", "expect-showing KIND|none", 1, 8, false, cmd_service},
    {"app", "app foreground|background", 1, 8, false, cmd_service},
    {"clock", "clock advance SECONDS | clock shift SECONDS", 1, 8, false, cmd_service},
    {"expect-quit", "expect-quit yes|no", 1, 8, false, cmd_service},
    {"opened", "opened", 1, 8, false, cmd_service},
    {"shared", "shared", 1, 8, false, cmd_service},
    {"expect-opened", "expect-opened TEXT", 1, 8, false, cmd_service},
    {"expect-shared", "expect-shared TEXT", 1, 8, false, cmd_service},
    {"expect-notice", "expect-notice TEXT", 1, 8, false, cmd_service},
    {"expect-notice-count", "expect-notice-count N", 1, 8, false, cmd_service},
};

}  // namespace

// A view of the table itself, not a copy; it stays valid for the whole run.
std::span<const Command> commands() { return kCommands; }

// Matches the exact name, case included, by going through the table from the top; if two entries
// shared a name, the first would be found.
const Command* find_command(std::string_view name) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.name == name; });
    // Iterators over a plain array are pointers, so the match is returned directly and points into
    // the table. The caller must not delete it.
    return it == std::end(kCommands) ? nullptr : it;
}

}  // namespace sim
