#pragma once
// mechcity-sim: runs a script of commands against the real content, headless.
// The language is described in app/sim/README.md; the commands themselves
// are the table in app/sim/commands.hpp.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/ads_commands.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/reflect/value.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/input_mapping.hpp"

namespace sim {

struct Options {
    std::filesystem::path content;
    std::filesystem::path store;  // empty: a fresh temporary store
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    bool verbose = false;
    bool profile = false;  // print the time per frame step at the end
    // Kill campaign: append every acknowledged store write to this file...
    std::filesystem::path store_journal;
    // ...or, instead of running a script, check the store against one.
    std::filesystem::path check_journal;
    std::optional<int> device_memory;  // what the simulated device reports, in MB
};

// Something a command or expression can read and, where it has a setter, write.
struct Place {
    engine::Value value;
    std::function<std::string(const engine::Value&)> set;  // returns an error text
};

// A command line: its words (a quoted string or a bracketed vector is one
// word) and the text after the command word as written.
struct Line {
    std::vector<std::string> words;
    std::string rest;
};

class Console {
public:
    Console(Options options, std::ostream& out);
    ~Console();

    // Runs a whole script; returns the exit status (0 all passed, 1 a check
    // failed, 2 a script error).
    int run(std::istream& in, const std::string& script_name);
    // Runs one line; returns false on a script error (already printed).
    bool run_line(const std::string& line);

    [[nodiscard]] int passed() const { return passed_; }
    [[nodiscard]] int failed() const { return failed_; }
    engine::World& world() { return *world_; }
    engine::ContentLibrary& content() { return *content_; }
    engine::SettingsStore& store() { return *store_; }

    // Evaluates an expression (exposed for tests).
    bool eval(const std::string& expr, Place& out, std::string& error);

    // --- what command handlers build on

    // Thrown by a handler for a script error; run_line prints it and stops.
    struct Error {
        std::string text;
    };
    [[noreturn]] static void fail(const std::string& text);
    // The expression's place, or a script error.
    Place place(const std::string& expr);
    // A literal value, or the value of an expression.
    engine::Value literal_or_expr(const std::string& token);
    bool parse_literal(const std::string& token, engine::Value& out);
    // Counts a check; prints `SCRIPT:LINE: expected EXPECTED, got ACTUAL` when it failed.
    void check(bool ok, const std::string& expected, const std::string& actual);
    // Runs frames as the window does: the keys' changes reach the input first.
    void step_frames(long n);
    // The number of frames that make up that much real (unscaled) time.
    [[nodiscard]] long frames_for(double seconds) const;
    std::ostream& out() { return out_; }
    [[nodiscard]] const Options& options() const { return options_; }
    // The keyboard, mapped as the window maps it.
    engine::InputMapper& keys() { return keys_; }
    // Where expect-log and expect-event go on searching.
    std::size_t& log_cursor() { return log_cursor_; }
    std::size_t& event_cursor() { return event_cursor_; }
    // Where the service checks (opened addresses, shared texts) go on searching.
    ServiceCursors& service_cursors() { return service_cursors_; }
    void dump(const engine::GameObject& g, int depth);
    // Starts the frame profile afresh (on) or stops it, keeping what it
    // measured (off); the run ends with its report once it has been on.
    void set_profiling(bool on);

private:
    // Runs lines [begin, end) with their repeat blocks; false on a script error.
    bool run_block(const std::vector<std::string>& lines, std::size_t begin, std::size_t end);
    bool run_repeat(const std::vector<std::string>& lines, std::size_t head, std::size_t close);
    // Reads a whole script, bounded; false (and a script error) on endless input.
    bool read_script(std::istream& in, std::vector<std::string>& lines);
    // Prints a script error at the current line; returns false.
    bool script_error(const std::string& text);
    bool eval_root(const std::string& expr, std::size_t& pos, Place& out, std::string& err);
    bool eval_member(Place& cur, const std::string& name, Place& out, std::string& err);

    Options options_;
    std::ostream& out_;
    std::filesystem::path temp_dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::ContentLibrary> content_;
    std::unique_ptr<engine::World> world_;
    engine::InputMapper keys_;
    std::string script_ = "-";
    int line_no_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    bool profiled_ = false;
    std::size_t log_cursor_ = 0;
    std::size_t event_cursor_ = 0;
    ServiceCursors service_cursors_;
};

// Splits a command line into words; a script error on an unterminated string.
std::vector<std::string> tokenize(const std::string& line);
// A quoted word without its quotes and escapes; any other word as it is.
std::string unquote(const std::string& s);

// Parses the command line; returns the exit status to end with, or -1 to go
// on with `options` and `script`.
int parse_args(int argc, char** argv, Options& options, std::string& script, std::ostream& err);

}  // namespace sim
