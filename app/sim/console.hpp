#pragma once
// mechcity-sim: runs a script of commands against the real content, headless.
// The language is described in app/sim/README.md.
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

namespace sim {

struct Options {
    std::filesystem::path content;
    std::filesystem::path store;  // empty: a fresh temporary store
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    bool verbose = false;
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

private:
    struct Error {
        std::string text;
    };
    // Runs lines [begin, end) with their repeat blocks; false on a script error.
    bool run_block(const std::vector<std::string>& lines, std::size_t begin, std::size_t end);
    bool run_repeat(const std::vector<std::string>& lines, std::size_t head, std::size_t close);
    // Prints a script error at the current line; returns false.
    bool read_script(std::istream& in, std::vector<std::string>& lines);
    bool script_error(const std::string& text);
    void check(bool ok, const std::string& expected, const std::string& actual);
    [[noreturn]] void error(const std::string& text);
    void step_frames(long n);
    engine::Value literal_or_expr(const std::string& token);
    bool parse_literal(const std::string& token, engine::Value& out);
    bool eval_root(const std::string& expr, std::size_t& pos, Place& out, std::string& err);
    bool eval_member(Place& cur, const std::string& name, Place& out, std::string& err);
    std::vector<std::string> tokenize(const std::string& line);
    void dump(const engine::GameObject& g, int depth);

    void cmd_load(const std::vector<std::string>& t);
    void cmd_call(const std::vector<std::string>& t);
    void cmd_press(const std::vector<std::string>& t);
    void cmd_set(const std::vector<std::string>& t);
    void cmd_expect(const std::vector<std::string>& t);
    void cmd_expect_same(const std::vector<std::string>& t);
    void cmd_expect_between(const std::vector<std::string>& t);
    void cmd_pref(const std::vector<std::string>& t, bool expect);
    void cmd_expect_log(const std::string& rest);
    void cmd_expect_count(const std::vector<std::string>& t);
    void cmd_expect_event(const std::string& rest);
    void cmd_device(const std::vector<std::string>& t);

    Options options_;
    std::ostream& out_;
    std::filesystem::path temp_dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::ContentLibrary> content_;
    std::unique_ptr<engine::World> world_;
    std::string script_ = "-";
    int line_no_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    std::size_t log_cursor_ = 0;
    std::size_t event_cursor_ = 0;
    ServiceCursors service_cursors_;
};

// Parses the command line; returns the exit status to end with, or -1 to go
// on with `options` and `script`.
int parse_args(int argc, char** argv, Options& options, std::string& script, std::ostream& err);

}  // namespace sim
