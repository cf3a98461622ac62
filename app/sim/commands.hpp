#pragma once
// The console's commands: one entry each in the table commands() returns
// (app/sim/commands.cpp), one handler each. A new command is a handler and
// its entry; run_line checks the word count against the entry and prints its
// usage when it is wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>

#include "app/sim/console.hpp"
#include "engine/store/settings_store.hpp"

namespace sim {

struct Command {
    std::string_view name;
    std::string_view usage;  // shown after "usage: " when the words do not fit
    // Words on the line, the command word included.
    std::size_t min_words;
    std::size_t max_words;
    // Reads Line::rest as written instead of words (a free text to the end of the line).
    bool free_text;
    void (*run)(Console&, const Line&);
};

[[nodiscard]] std::span<const Command> commands();
// The entry of that name, or nullptr.
[[nodiscard]] const Command* find_command(std::string_view name);

// The KIND KEY VALUE of `pref` and `expect-pref`, read and checked alike
// (commands_game.cpp): a script error names a value of the wrong kind.
struct PrefArg {
    engine::SettingsStore::Kind kind;
    std::string key;
    std::int64_t whole = 0;  // int
    double number = 0;       // float
    std::string text;        // string
};
PrefArg pref_arg(Console&, const Line&);

// --- the handlers, by topic

// The game and its clock (commands_game.cpp).
void cmd_load(Console&, const Line&);
void cmd_frames(Console&, const Line&);
void cmd_run(Console&, const Line&);
void cmd_call(Console&, const Line&);
void cmd_set(Console&, const Line&);
void cmd_print(Console&, const Line&);
void cmd_dump(Console&, const Line&);
void cmd_echo(Console&, const Line&);
void cmd_profile(Console&, const Line&);
void cmd_pref(Console&, const Line&);
void cmd_store(Console&, const Line&);
void cmd_device(Console&, const Line&);

// Checks (commands_checks.cpp).
void cmd_expect(Console&, const Line&);
void cmd_expect_between(Console&, const Line&);
void cmd_expect_same(Console&, const Line&);
void cmd_expect_pref(Console&, const Line&);
void cmd_expect_log(Console&, const Line&);
void cmd_expect_log_count(Console&, const Line&);
void cmd_expect_event(Console&, const Line&);
void cmd_expect_count(Console&, const Line&);
void cmd_wait_until(Console&, const Line&);

// The platform services: the ad network, the browser, sharing, quitting, the
// app's foreground state and the clock (ads_commands.cpp does the work).
void cmd_service(Console&, const Line&);

// What a player does with fingers and keys (commands_input.cpp).
void cmd_press(Console&, const Line&);
void cmd_press_shown(Console&, const Line&);
void cmd_tap(Console&, const Line&);
void cmd_pointer(Console&, const Line&);
void cmd_key(Console&, const Line&);
void cmd_axis(Console&, const Line&);
void cmd_button(Console&, const Line&);

}  // namespace sim
