/*
 * Reads a whole script into lines, then runs them against a world built from a content folder, a
 * settings store and simulated services. run_block walks the lines by index and hands repeat
 * blocks to run_repeat, which calls it back for the body; other lines go through run_line to a
 * handler from the command table. Errors in a script travel as a thrown Error or as false from
 * script_error and stop the run, while a failed check is counted and the run goes on. The exit
 * status is built from both.
 */
#include "app/sim/console.hpp"

#include "app/sim/ads_commands.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/sim/commands.hpp"
#include "app/sim/compare.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "engine/services/saving_notice.hpp"

namespace sim {

namespace fs = std::filesystem;
using engine::Value;

namespace {

// Strips '\r' as well, so a script with Windows line ends reads the same as one without.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// '#' starts a comment unless inside a string, in TYPE#N or in load #N.
std::string strip_comment(const std::string& raw) {
    std::string line = raw;
    bool in_quote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Inside a string a backslash takes the next character with it, so the quote in `\"` does
        // not end the string and a later '#' is still text.
        if (line[i] == '\\' && in_quote) {
            ++i;
            continue;
        }
        if (line[i] == '"') in_quote = !in_quote;
        if (line[i] == '#' && !in_quote) {
            // TYPE#N and load #N are not comments: '#' right after a name
            // character or right before a digit.
            if (i > 0 && (std::isalnum(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == '_')) continue;
            // `load #3` keeps its number, while in `load 3 # third` the '#' has a space on both
            // sides and cuts the line there.
            if (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) continue;
            return line.substr(0, i);
        }
    }
    return line;
}

fs::path make_temp_dir() {
    std::string tmpl = (fs::temp_directory_path() / "mechcity-sim-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer that
    // ends in a null character. The folder is newly created, so two runs at once do not share a
    // store.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw engine::StoreError("cannot create a temporary folder for the settings store");
    return fs::path(buf.data());
}

// The command word of a script line, comments and blanks ignored.
std::string first_word(const std::string& raw) {
    std::string line = trim(strip_comment(raw));
    return line.substr(0, line.find_first_of(" \t"));
}

}  // namespace

std::string unquote(const std::string& s) {
    // A word that does not both start and end with a quote comes back unchanged, which covers a
    // quoted path followed by members.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        // `\n` and `\t` become a newline and a tab; before any other character the backslash is
        // simply dropped, so `\"` gives a plain quote. The bound keeps the closing quote from
        // being taken as an escaped character.
        if (s[i] == '\\' && i + 2 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

Console::Console(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {
    // Each run starts with recording analytics and a simulated device.
    engine::reset_services();
    // The cast is to a reference, so a device of another type would throw std::bad_cast here. It
    // has to follow the reset of the services, which sets the device up anew.
    if (options_.device_memory) dynamic_cast<engine::SimulatedDevice&>(engine::device()).memory = *options_.device_memory;
    install_console_ad_network(options_.content, out_);
    // temp_dir_ is set only on this path, and the destructor takes a non-empty temp_dir_ as the
    // sign that the folder is its own to delete. A store named in the options stays on disk.
    if (options_.store.empty()) {
        temp_dir_ = make_temp_dir();
        store_ = engine::SettingsStore::open(temp_dir_ / "settings.db");
    } else {
        store_ = engine::SettingsStore::open(options_.store);
    }
    for (auto& n : store_->notices()) out_ << "store: " << n << "\n";
    content_ = std::make_unique<engine::ContentLibrary>(options_.content);
    // A content error is printed but does not stop the console from being built.
    if (!content_->error().empty()) out_ << "content: " << content_->error() << "\n";
    world_ = std::make_unique<engine::World>();
    // The world gets plain pointers to the content and the store, which this console owns, so both
    // must exist before this and outlive the world.
    world_->set_scene_source(content_.get());
    world_->set_store(store_.get());
    engine::play_on_when_saving_fails(*store_);
    engine::attach_services(*world_);
    world_->random().reseed(options_.seed);
    if (options_.profile) set_profiling(true);
    // The sink captures this console and writes to the caller's stream, so both must stay in place
    // for as long as the world can log.
    if (options_.verbose)
        world_->log().set_sink([this](const engine::LogLine& l) {
            out_ << "[" << engine::to_string(l.level) << "] " << l.text << "\n";
        });
}

Console::~Console() {
    // The world goes first because it points into the store, and the store goes before its folder
    // is removed. content_ is released later, with the other members.
    world_.reset();
    store_.reset();
    if (!temp_dir_.empty()) {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(temp_dir_, ec);
    }
}

void Console::fail(const std::string& text) { throw Error{text}; }

void Console::set_profiling(bool on) {
    // Off first, so that on always starts afresh.
    world_->set_profiling(false);
    // Turning it off leaves profiled_ set, so the report is still printed when a script stops
    // profiling before its end.
    world_->set_profiling(on);
    profiled_ = profiled_ || on;
}

Place Console::place(const std::string& expr) {
    Place p;
    std::string err;
    // Turns the false and error text of eval into a thrown Error, so handlers can use the result
    // without testing it.
    if (!eval(expr, p, err)) fail(err);
    return p;
}

void Console::check(bool ok, const std::string& expected, const std::string& actual) {
    if (ok) {
        ++passed_;
        return;
    }
    // Nothing is thrown here: the failure is printed and counted, and the script goes on to its
    // next line.
    ++failed_;
    out_ << script_ << ":" << line_no_ << ": expected " << expected << ", got " << actual << "\n";
}

int Console::run(std::istream& in, const std::string& script_name) {
    script_ = script_name;
    std::vector<std::string> lines;
    if (!read_script(in, lines)) {
        out_ << passed_ << " passed, " << failed_ << " failed\n";
        return 2;
    }
    // A script error gives 2 even when checks have failed as well; the failed count decides
    // between 0 and 1 only for a script that ran to its end. The totals are printed in either
    // case.
    int status = run_block(lines, 0, lines.size()) ? 0 : 2;
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    if (profiled_) out_ << world_->profile().report();
    if (status) return status;
    return failed_ ? 1 : 0;
}

// A script is read whole before it runs. Bounded, so an endless input
// (/dev/zero, `yes`) is refused instead of eating memory until killed.
bool Console::read_script(std::istream& in, std::vector<std::string>& lines) {
    constexpr std::size_t kMaxLine = 64 * 1024;
    constexpr std::size_t kMaxScript = 16 * 1024 * 1024;
    std::size_t total = 0;
    std::string line;
    for (char c; in.get(c);) {
        if (c != '\n') {
            // Tested before the character is added, so a line of exactly 65536 characters still
            // passes and the next character is refused. This also bounds input that has no newline
            // at all.
            if (line.size() >= kMaxLine) {
                line_no_ = static_cast<int>(lines.size()) + 1;
                return script_error("line longer than " + std::to_string(kMaxLine) + " characters");
            }
            line += c;
            continue;
        }
        // The newline is counted too, so a stream of empty lines reaches the limit as well.
        total += line.size() + 1;
        lines.push_back(std::move(line));
        line.clear();
        if (total > kMaxScript) {
            line_no_ = static_cast<int>(lines.size());
            return script_error("script larger than " + std::to_string(kMaxScript / (1024 * 1024)) + " MiB");
        }
    }
    // The loop ends the same way at the end of the input and on a read failure; bad() tells the
    // failure apart, so a script cut short by one is not run.
    if (in.bad()) {
        line_no_ = static_cast<int>(lines.size()) + 1;
        return script_error("cannot read the script");
    }
    // A last line without a newline still counts as a line.
    if (!line.empty()) lines.push_back(std::move(line));
    return true;
}

bool Console::script_error(const std::string& text) {
    // The result is always false, so a caller can print the error and give up in one return
    // statement.
    out_ << script_ << ":" << line_no_ << ": error: " << text << "\n";
    return false;
}

bool Console::run_block(const std::vector<std::string>& lines, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        // Nested blocks run on the same vector with whole-script indexes, so index + 1 is the
        // script's line number at any depth.
        line_no_ = static_cast<int>(i) + 1;
        std::string word = first_word(lines[i]);
        // The end of a matched block is jumped over below, so one met here belongs to no repeat.
        if (word == "end") return script_error("end without repeat");
        if (word != "repeat") {
            if (!run_line(lines[i])) return false;
            continue;
        }
        // Find the matching end, counting nested blocks.
        std::size_t close = i + 1;
        // For the lines repeat, repeat, end, end the depth goes 1, 2, 1, 0, and the search stops
        // at the last one. It stays below the enclosing block's end, so an inner repeat cannot
        // borrow the outer one's.
        for (int depth = 1; close < end; ++close) {
            std::string w = first_word(lines[close]);
            if (w == "repeat") ++depth;
            if (w == "end" && --depth == 0) break;
        }
        if (close >= end) return script_error("repeat without end");
        if (!run_repeat(lines, i, close)) return false;
        // The loop's own increment then moves past the end line.
        i = close;
    }
    return true;
}

bool Console::run_repeat(const std::vector<std::string>& lines, std::size_t head, std::size_t close) {
    std::vector<std::string> t;
    long rounds = 0;
    // `repeat N until EXPR VALUE` is `repeat N until EXPR == VALUE`.
    Op op = Op::Eq;
    Value expected;
    try {
        t = tokenize(trim(strip_comment(lines[head])));
        // The words are repeat, N, until, EXPR, then VALUE or OP and VALUE, which makes 2, 5 or 6
        // of them.
        const bool shape = t.size() == 2 || ((t.size() == 5 || t.size() == 6) && t[2] == "until");
        char* endp = nullptr;
        if (shape) rounds = std::strtol(t[1].c_str(), &endp, 10);
        // endp is still null when the shape is wrong, so the shape must be tested before endp is
        // read.
        if (!shape || *endp || rounds < 0) fail("usage: repeat N | repeat N until EXPR [OP] VALUE");
        if (t.size() == 6) {
            auto parsed = parse_op(t[4]);
            if (!parsed) fail("repeat: \"" + t[4] + "\" is not an operator (==, !=, <, <=, >, >=)");
            op = *parsed;
        }
        // The expected value has to be a literal and is parsed once, before the first round; it is
        // not evaluated again as the rounds go by.
        if (t.size() > 2 && !parse_literal(t.back(), expected)) fail("repeat: \"" + t.back() + "\" is not a value");
    } catch (const Error& e) {
        return script_error(e.text);
    }
    const bool until = t.size() > 2;
    // The until-expression's value now; a script error when it does not resolve.
    Place now;
    auto read = [&] {
        // The body has moved line_no_ on, so it is set back for errors and the final check to name
        // the repeat line.
        line_no_ = static_cast<int>(head) + 1;
        std::string err;
        return eval(t[3], now, err) || script_error(err);
    };
    // The condition is tested before each round, so a body whose condition already holds does not
    // run at all. With 0 rounds only the check below is made.
    for (long r = 0; r < rounds; ++r) {
        if (until) {
            if (!read()) return false;
            if (holds(now.value, op, expected)) break;
        }
        if (!run_block(lines, head + 1, close)) return false;
    }
    // Read again after the loop, because the last round may have been the one that made it true.
    // However many rounds ran, this counts as a single check.
    if (until) {
        if (!read()) return false;
        check(holds(now.value, op, expected),
              t[3] + " " + op_text(op) + " " + t.back() + " within " + t[1] + " rounds", shown(now.value));
    }
    return true;
}

std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool in_quote = false;
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_quote) {
            // Quotes and escapes stay in the word, since parse_literal and unquote need them to
            // tell a string from an expression.
            cur += c;
            if (c == '\\' && i + 1 < line.size()) {
                cur += line[++i];
            } else if (c == '"') {
                in_quote = false;
            }
            continue;
        }
        if (c == '"') {
            in_quote = true;
            cur += c;
        } else if (c == '(' || c == '[') {
            ++depth;
            cur += c;
        } else if (c == ')' || c == ']') {
            --depth;
            cur += c;
        } else if ((c == ' ' || c == '\t') && depth <= 0) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (in_quote) Console::fail("unterminated string");
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Tries the literal forms in turn and writes to out only on success. False means the token is no
// literal, and literal_or_expr then evaluates it as an expression.
bool Console::parse_literal(const std::string& token, Value& out) {
    if (token.empty()) return false;
    if (token == "true" || token == "false") {
        out = Value(token == "true");
        return true;
    }
    if (token == "null") {
        out = Value();
        return true;
    }
    if (token.front() == '"' && token.back() == '"' && token.size() >= 2) {
        // A quoted scene path followed by members is an expression, not a string.
        out = Value(unquote(token));
        return true;
    }
    if (token.front() == '(' && token.back() == ')') {
        std::vector<float> nums;
        std::string inner = token.substr(1, token.size() - 2);
        std::stringstream ss(inner);
        std::string part;
        while (std::getline(ss, part, ',')) {
            part = trim(part);
            char* end = nullptr;
            float f = std::strtof(part.c_str(), &end);
            // An empty part, as in `(1,,2)`, or anything left after the number makes the whole
            // token no literal.
            if (part.empty() || *end) return false;
            nums.push_back(f);
        }
        if (nums.size() == 2) out = Value(engine::Vec2(nums[0], nums[1]));
        else if (nums.size() == 3) out = Value(engine::Vec3(nums[0], nums[1], nums[2]));
        else if (nums.size() == 4) out = Value(engine::Color(nums[0], nums[1], nums[2], nums[3]));
        else return false;
        return true;
    }
    char* end = nullptr;
    // `12` becomes a 64-bit integer, while `1.5` and `1e3` skip this step and become doubles.
    bool is_int = token.find_first_of(".eE") == std::string::npos;
    if (is_int) {
        long long v = std::strtoll(token.c_str(), &end, 10);
        if (*end == '\0' && end != token.c_str()) {
            out = Value(static_cast<std::int64_t>(v));
            return true;
        }
    }
    double d = std::strtod(token.c_str(), &end);
    // strtod also accepts words such as inf and nan; the finite test keeps them from becoming
    // numbers.
    if (*end == '\0' && end != token.c_str() && std::isfinite(d)) {
        out = Value(d);
        return true;
    }
    return false;
}

Value Console::literal_or_expr(const std::string& token) {
    // A quoted path with members ("/A/B".text) is an expression.
    bool quoted_expr = token.size() > 1 && token.front() == '"' && token.back() != '"';
    Value v;
    // Literals come first, so place sees only what parse_literal refused, and it throws when that
    // does not resolve.
    if (!quoted_expr && parse_literal(token, v)) return v;
    return place(token).value;
}

void Console::step_frames(long n) {
    for (long i = 0; i < n; ++i) {
        // As the window's frame: held keys reach the input, a key's on-screen
        // button is pressed, then the world steps.
        for (const std::string& target : keys_.flush(world_->input())) engine::press_ui_target(*world_, target);
        // Each step advances by the fixed dt from the options, not by the clock, so the speed of
        // the machine does not change the length of a frame.
        world_->step(options_.dt);
    }
}

long Console::frames_for(double seconds) const {
    // Rounds up to whole frames. The small subtraction absorbs floating-point noise: if 0.5 s at
    // 1/60 came out as 30.0000000001, the result would still be 30 and not 31.
    return static_cast<long>(std::ceil(seconds / options_.dt - 1e-6));
}

bool Console::run_line(const std::string& raw) {
    std::string text = trim(strip_comment(raw));
    // A blank or comment line succeeds without doing anything.
    if (text.empty()) return true;
    try {
        auto space = text.find_first_of(" \t");
        std::string word = text.substr(0, space);
        const Command* cmd = find_command(word);
        if (!cmd) fail("unknown command \"" + word + "\"");
        Line line;
        line.rest = space == std::string::npos ? std::string() : trim(text.substr(space));
        // A free-text command skips the tokenizer, so an unpaired quote in its text is no error;
        // its handler finds the text in rest.
        if (cmd->free_text) {
            line.words = {word};
        } else {
            line.words = tokenize(text);
            // The counts include the command word itself. Handlers index words without testing the
            // size, so the limits in the command table must fit what each handler reads.
            if (line.words.size() < cmd->min_words || line.words.size() > cmd->max_words)
                fail("usage: " + std::string(cmd->usage));
        }
        cmd->run(*this, line);
    } catch (const Error& e) {
        // Both kinds of error are printed with the current line and stop the script; other
        // exceptions pass through to the caller.
        return script_error(e.text);
    } catch (const engine::StoreError& e) {
        return script_error(e.what());
    }
    return true;
}

// Prints one object per line, two spaces deeper for each level, then its children in order. A
// disabled button on a hidden object could read `Door (inactive) [Button (disabled)]`.
void Console::dump(const engine::GameObject& g, int depth) {
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << g.name();
    if (!g.active_self()) out_ << " (inactive)";
    out_ << " [";
    bool first = true;
    for (auto& c : g.components()) {
        // The transform is left out, as the indentation already shows what it holds about parents
        // and children.
        if (c.get() == &g.transform()) continue;
        if (!first) out_ << ", ";
        first = false;
        out_ << c->type_name();
        if (auto* b = dynamic_cast<const engine::Behaviour*>(c.get()); b && !b->enabled()) out_ << " (disabled)";
    }
    out_ << "]\n";
    for (auto* ch : g.transform().children()) dump(ch->game_object(), depth + 1);
}

int parse_args(int argc, char** argv, Options& options, std::string& script, std::ostream& err) {
    auto usage = [&] {
        err << "usage: mechcity-sim [--content DIR] [--store PATH] [--seed N] [--dt SECONDS] [--device-memory MB]\n"
               "                   [--verbose] [--profile] [--store-journal FILE] [SCRIPT|-]\n"
               "       mechcity-sim --store PATH --check-journal FILE\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on, so the loop does not see the value as an option of its own. A missing value
        // comes back empty, and callers refuse an empty one, so an empty argument is refused too.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                err << "mechcity-sim: " << a << " needs " << what << "\n";
                return {};
            }
            return argv[++i];
        };
        if (a == "--content") {
            std::string v = value("a folder");
            if (v.empty()) return usage();
            options.content = v;
        } else if (a == "--store") {
            std::string v = value("a file");
            if (v.empty()) return usage();
            options.store = v;
        } else if (a == "--store-journal" || a == "--check-journal") {
            std::string v = value("a file");
            if (v.empty()) return usage();
            (a == "--store-journal" ? options.store_journal : options.check_journal) = v;
        } else if (a == "--seed") {
            std::string v = value("a number");
            char* end = nullptr;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end) return usage();
            options.seed = s;
        } else if (a == "--dt") {
            std::string v = value("seconds");
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // Written as !(d > 0) so that NaN, which fails every comparison, is refused along with
            // zero and negative numbers.
            if (v.empty() || *end || !(d > 0) || !std::isfinite(d)) {
                err << "mechcity-sim: --dt needs a positive number of seconds\n";
                return 2;
            }
            options.dt = d;
        } else if (a == "--device-memory") {
            std::string v = value("megabytes");
            char* end = nullptr;
            long mb = std::strtol(v.c_str(), &end, 10);
            // The upper limit of 1073741824 lets the cast to int below keep the value.
            if (v.empty() || *end || mb < 0 || mb > 1 << 30) {
                err << "mechcity-sim: --device-memory needs a whole number of megabytes\n";
                return 2;
            }
            options.device_memory = static_cast<int>(mb);
        } else if (a == "--verbose" || a == "-v") {
            options.verbose = true;
        } else if (a == "--profile") {
            options.profile = true;
        } else if (a == "--help" || a == "-h") {
            // Help was asked for, so the 2 that usage returns is dropped and the status is 0.
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // A lone "-" gets past this test and is taken as the script name.
            err << "mechcity-sim: unknown option " << a << "\n";
            return usage();
        } else if (script.empty()) {
            script = a;
        } else {
            // A second script name is an error; one run takes one script.
            return usage();
        }
    }
    if (script.empty()) script = "-";
    return -1;
}

}  // namespace sim
