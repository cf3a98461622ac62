#include "app/sim/console.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/button.hpp"

namespace sim {

namespace fs = std::filesystem;
using engine::Value;

namespace {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string unquote(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// '#' starts a comment unless inside a string, in TYPE#N or in load #N.
std::string strip_comment(const std::string& raw) {
    std::string line = raw;
    bool in_quote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && in_quote) {
            ++i;
            continue;
        }
        if (line[i] == '"') in_quote = !in_quote;
        if (line[i] == '#' && !in_quote) {
            // TYPE#N and load #N are not comments: '#' right after a name
            // character or right before a digit.
            if (i > 0 && (std::isalnum(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == '_')) continue;
            if (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) continue;
            return line.substr(0, i);
        }
    }
    return line;
}

fs::path make_temp_dir() {
    std::string tmpl = (fs::temp_directory_path() / "mechcity-sim-XXXXXX").string();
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

// Compares what a script expects with what it got.
bool matches(const Value& actual, const Value& expected) {
    if (expected.is_none())
        return actual.is_none() || (actual.kind() == Value::Kind::Object && actual.as_object() == nullptr);
    if (expected.is_number() && actual.kind() == Value::Kind::Bool) return false;
    if (expected.kind() == Value::Kind::Vec3 && actual.kind() == Value::Kind::Quat)
        return Value(actual.as_quat().euler_angles()).equals(expected, 1e-3);
    return actual.equals(expected, 1e-4);
}
std::string shown(const Value& v) {
    if (v.kind() == Value::Kind::String) return "\"" + v.as_string() + "\"";
    return v.to_text();
}
}  // namespace

Console::Console(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {
    // Each run starts with recording analytics and a simulated device.
    engine::reset_services();
    if (options_.store.empty()) {
        temp_dir_ = make_temp_dir();
        store_ = engine::SettingsStore::open(temp_dir_ / "settings.db");
    } else {
        store_ = engine::SettingsStore::open(options_.store);
    }
    for (auto& n : store_->notices()) out_ << "store: " << n << "\n";
    content_ = std::make_unique<engine::ContentLibrary>(options_.content);
    if (!content_->error().empty()) out_ << "content: " << content_->error() << "\n";
    world_ = std::make_unique<engine::World>();
    world_->set_scene_source(content_.get());
    world_->set_store(store_.get());
    world_->random().reseed(options_.seed);
    if (options_.verbose)
        world_->log().set_sink([this](const engine::LogLine& l) {
            out_ << "[" << engine::to_string(l.level) << "] " << l.text << "\n";
        });
}

Console::~Console() {
    world_.reset();
    store_.reset();
    if (!temp_dir_.empty()) {
        std::error_code ec;
        fs::remove_all(temp_dir_, ec);
    }
}

void Console::error(const std::string& text) { throw Error{text}; }

void Console::check(bool ok, const std::string& expected, const std::string& actual) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << script_ << ":" << line_no_ << ": expected " << expected << ", got " << actual << "\n";
}

int Console::run(std::istream& in, const std::string& script_name) {
    script_ = script_name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int status = run_block(lines, 0, lines.size()) ? 0 : 2;
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    if (status) return status;
    return failed_ ? 1 : 0;
}

bool Console::script_error(const std::string& text) {
    out_ << script_ << ":" << line_no_ << ": error: " << text << "\n";
    return false;
}

bool Console::run_block(const std::vector<std::string>& lines, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        line_no_ = static_cast<int>(i) + 1;
        std::string word = first_word(lines[i]);
        if (word == "end") return script_error("end without repeat");
        if (word != "repeat") {
            if (!run_line(lines[i])) return false;
            continue;
        }
        // Find the matching end, counting nested blocks.
        std::size_t close = i + 1;
        for (int depth = 1; close < end; ++close) {
            std::string w = first_word(lines[close]);
            if (w == "repeat") ++depth;
            if (w == "end" && --depth == 0) break;
        }
        if (close >= end) return script_error("repeat without end");
        if (!run_repeat(lines, i, close)) return false;
        i = close;
    }
    return true;
}

bool Console::run_repeat(const std::vector<std::string>& lines, std::size_t head, std::size_t close) {
    std::vector<std::string> t;
    long rounds = 0;
    Value expected;
    try {
        t = tokenize(trim(strip_comment(lines[head])));
        const bool shape = t.size() == 2 || (t.size() == 5 && t[2] == "until");
        char* endp = nullptr;
        if (shape) rounds = std::strtol(t[1].c_str(), &endp, 10);
        if (!shape || *endp || rounds < 0) error("usage: repeat N | repeat N until EXPR VALUE");
        if (t.size() == 5 && !parse_literal(t[4], expected)) error("repeat: \"" + t[4] + "\" is not a value");
    } catch (const Error& e) {
        return script_error(e.text);
    }
    const bool until = t.size() == 5;
    // The until-expression's value now; a script error when it does not resolve.
    Place now;
    auto read = [&] {
        line_no_ = static_cast<int>(head) + 1;
        std::string err;
        return eval(t[3], now, err) || script_error(err);
    };
    for (long r = 0; r < rounds; ++r) {
        if (until) {
            if (!read()) return false;
            if (matches(now.value, expected)) break;
        }
        if (!run_block(lines, head + 1, close)) return false;
    }
    if (until) {
        if (!read()) return false;
        check(matches(now.value, expected), t[3] + " " + t[4] + " within " + t[1] + " rounds", shown(now.value));
    }
    return true;
}

std::vector<std::string> Console::tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool in_quote = false;
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_quote) {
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
    if (in_quote) error("unterminated string");
    if (!cur.empty()) out.push_back(cur);
    return out;
}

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
    bool is_int = token.find_first_of(".eE") == std::string::npos;
    if (is_int) {
        long long v = std::strtoll(token.c_str(), &end, 10);
        if (*end == '\0' && end != token.c_str()) {
            out = Value(static_cast<std::int64_t>(v));
            return true;
        }
    }
    double d = std::strtod(token.c_str(), &end);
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
    if (!quoted_expr && parse_literal(token, v)) return v;
    Place p;
    std::string err;
    if (!eval(token, p, err)) error(err);
    return p.value;
}

void Console::step_frames(long n) {
    for (long i = 0; i < n; ++i) world_->step(options_.dt);
}

bool Console::run_line(const std::string& raw) {
    std::string line = strip_comment(raw);
    line = trim(line);
    if (line.empty()) return true;
    try {
        auto space = line.find_first_of(" \t");
        std::string cmd = line.substr(0, space);
        std::string rest = space == std::string::npos ? std::string() : trim(line.substr(space));
        if (cmd == "expect-log") {
            cmd_expect_log(rest);
            return true;
        }
        if (cmd == "expect-event") {
            cmd_expect_event(rest);
            return true;
        }
        auto t = tokenize(line);
        auto need = [&](std::size_t n, const char* usage) {
            if (t.size() != n) error(std::string("usage: ") + usage);
        };
        if (cmd == "load") {
            need(2, "load NAME | load #INDEX");
            cmd_load(t);
        } else if (cmd == "frames") {
            need(2, "frames N");
            char* end = nullptr;
            long n = std::strtol(t[1].c_str(), &end, 10);
            if (*end || n < 0) error("frames: \"" + t[1] + "\" is not a number of frames");
            step_frames(n);
        } else if (cmd == "run") {
            need(2, "run SECONDS");
            char* end = nullptr;
            double s = std::strtod(t[1].c_str(), &end);
            if (*end || s < 0 || !std::isfinite(s)) error("run: \"" + t[1] + "\" is not a number of seconds");
            // Frames until that much real time has passed.
            long n = static_cast<long>(std::ceil(s / options_.dt - 1e-6));
            step_frames(n);
        } else if (cmd == "call") {
            if (t.size() != 3 && t.size() != 4) error("usage: call EXPR OP [ARG]");
            cmd_call(t);
        } else if (cmd == "press") {
            need(2, "press EXPR");
            cmd_press(t);
        } else if (cmd == "set") {
            need(3, "set EXPR VALUE");
            cmd_set(t);
        } else if (cmd == "print") {
            need(2, "print EXPR");
            Place p;
            std::string err;
            if (!eval(t[1], p, err)) error(err);
            out_ << p.value.to_text() << "\n";
        } else if (cmd == "expect") {
            need(3, "expect EXPR VALUE");
            cmd_expect(t);
        } else if (cmd == "expect-between") {
            need(4, "expect-between EXPR LOW HIGH");
            cmd_expect_between(t);
        } else if (cmd == "expect-same") {
            need(3, "expect-same EXPR EXPR");
            cmd_expect_same(t);
        } else if (cmd == "pref") {
            need(4, "pref int|float|string KEY VALUE");
            cmd_pref(t, false);
        } else if (cmd == "expect-pref") {
            need(4, "expect-pref int|float|string KEY VALUE");
            cmd_pref(t, true);
        } else if (cmd == "expect-count") {
            need(3, "expect-count TYPE N");
            cmd_expect_count(t);
        } else if (cmd == "axis") {
            need(3, "axis NAME VALUE");
            Value v;
            if (!parse_literal(t[2], v) || !v.is_number()) error("axis: \"" + t[2] + "\" is not a number");
            world_->input().set_axis(unquote(t[1]), static_cast<float>(v.as_number()));
        } else if (cmd == "button") {
            need(3, "button NAME down|up");
            if (t[2] != "down" && t[2] != "up") error("button: say down or up, not \"" + t[2] + "\"");
            world_->input().set_button(unquote(t[1]), t[2] == "down");
        } else if (cmd == "dump") {
            if (t.size() > 2) error("usage: dump [EXPR]");
            if (t.size() == 1) {
                for (auto* r : world_->roots()) dump(*r, 0);
            } else {
                Place p;
                std::string err;
                if (!eval(t[1], p, err)) error(err);
                engine::Object* o = p.value.kind() == Value::Kind::Object ? p.value.as_object() : nullptr;
                auto* g = dynamic_cast<engine::GameObject*>(o);
                if (!g)
                    if (auto* c = dynamic_cast<engine::Component*>(o)) g = &c->game_object();
                if (!g) error("dump: " + t[1] + " is not an object");
                dump(*g, 0);
            }
        } else if (cmd == "device") {
            need(3, "device memory MB | device os TEXT | device network none|carrier|wifi");
            cmd_device(t);
        } else if (cmd == "echo") {
            out_ << unquote(rest) << "\n";
        } else {
            error("unknown command \"" + cmd + "\"");
        }
    } catch (const Error& e) {
        return script_error(e.text);
    } catch (const engine::StoreError& e) {
        return script_error(e.what());
    }
    return true;
}

void Console::cmd_load(const std::vector<std::string>& t) {
    std::string target = unquote(t[1]);
    if (!target.empty() && target[0] == '#') {
        char* end = nullptr;
        long idx = std::strtol(target.c_str() + 1, &end, 10);
        if (*end || target.size() < 2) error("load: \"" + target + "\" is not a build index");
        if (world_->scene_source()->scene_at(static_cast<int>(idx)).empty())
            error("load: no scene at build index " + std::to_string(idx));
        world_->load_scene(static_cast<int>(idx));
    } else {
        world_->load_scene(target);
    }
    step_frames(1);
    if (!world_->last_load_error().empty()) error("load: " + world_->last_load_error());
}

namespace {
engine::Component* as_component(const Value& v) {
    if (v.kind() != Value::Kind::Object) return nullptr;
    return dynamic_cast<engine::Component*>(v.as_object());
}
engine::GameObject* as_object(const Value& v) {
    if (v.kind() != Value::Kind::Object) return nullptr;
    engine::Object* o = v.as_object();
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->game_object();
    return nullptr;
}
}  // namespace

void Console::cmd_call(const std::vector<std::string>& t) {
    Place p;
    std::string err;
    if (!eval(t[1], p, err)) error(err);
    const std::string& op = t[2];
    Value arg = t.size() == 4 ? literal_or_expr(t[3]) : Value();
    std::vector<engine::Component*> candidates;
    if (auto* c = as_component(p.value)) {
        candidates.push_back(c);
    } else if (auto* g = as_object(p.value)) {
        for (auto& c : g->components()) candidates.push_back(c.get());
    } else {
        error(t[1] + " is " + (p.value.kind() == Value::Kind::Object ? "absent" : "not a behaviour"));
    }
    for (auto* c : candidates) {
        if (!c->type()) continue;
        if (const auto* info = c->type()->op(op)) {
            if (info->arg == Value::Kind::None && !arg.is_none()) error(op + " takes no argument");
            if (info->arg != Value::Kind::None && arg.is_none()) error(op + " needs an argument");
            info->call(*c, arg);
            return;
        }
        if (c->type()->sequence(op)) {
            auto* b = dynamic_cast<engine::Behaviour*>(c);
            if (b) {
                b->start_sequence(op, arg);
                return;
            }
        }
    }
    error("no operation \"" + op + "\" on " + t[1]);
}

void Console::cmd_press(const std::vector<std::string>& t) {
    Place p;
    std::string err;
    if (!eval(t[1], p, err)) error(err);
    engine::Button* b = dynamic_cast<engine::Button*>(as_component(p.value));
    if (!b)
        if (auto* g = as_object(p.value)) b = g->get_component<engine::Button>();
    if (!b) error("press: " + t[1] + " is not a button");
    b->press();  // does nothing unless the button takes presses now
}

void Console::cmd_set(const std::vector<std::string>& t) {
    Place p;
    std::string err;
    if (!eval(t[1], p, err)) error(err);
    if (!p.set) error(t[1] + " cannot be set");
    Value v = literal_or_expr(t[2]);
    // A reference field takes a quoted scene path: set X.target "/Enemy".
    if (v.kind() == Value::Kind::String && (p.value.kind() == Value::Kind::Object || p.value.is_none()) &&
        !v.as_string().empty() && v.as_string()[0] == '/') {
        engine::GameObject* g = world_->find_path(v.as_string());
        if (!g) error("no object at \"" + v.as_string() + "\"");
        v = Value(static_cast<engine::Object*>(g));
    }
    std::string set_err = p.set(v);
    if (!set_err.empty()) error("set " + t[1] + ": " + set_err);
}


void Console::cmd_expect(const std::vector<std::string>& t) {
    Place p;
    std::string err;
    if (!eval(t[1], p, err)) error(err);
    Value expected;
    if (!parse_literal(t[2], expected)) error("expect: \"" + t[2] + "\" is not a value (number, \"text\", true, false, null, (x, y, z))");
    check(matches(p.value, expected), shown(expected), shown(p.value));
}

void Console::cmd_expect_between(const std::vector<std::string>& t) {
    Place p;
    std::string err;
    if (!eval(t[1], p, err)) error(err);
    Value lo, hi;
    if (!parse_literal(t[2], lo) || !lo.is_number() || !parse_literal(t[3], hi) || !hi.is_number())
        error("expect-between: LOW and HIGH must be numbers");
    std::string range = "a number from " + lo.to_text() + " to " + hi.to_text();
    if (!p.value.is_number()) {
        check(false, range, shown(p.value));
        return;
    }
    double v = p.value.as_number();
    check(v >= lo.as_number() - 1e-4 && v <= hi.as_number() + 1e-4, range, p.value.to_text());
}

void Console::cmd_expect_same(const std::vector<std::string>& t) {
    Place a, b;
    std::string err;
    if (!eval(t[1], a, err)) error(err);
    if (!eval(t[2], b, err)) error(err);
    check(a.value.equals(b.value, 1e-4), shown(b.value), shown(a.value));
}

void Console::cmd_pref(const std::vector<std::string>& t, bool expect) {
    const std::string& kind = t[1];
    std::string key = unquote(t[2]);
    Value v;
    bool ok = parse_literal(t[3], v);
    if (kind == "int") {
        if (!ok || v.kind() != Value::Kind::Int) error("\"" + t[3] + "\" is not an int");
        if (expect) {
            int got = store_->get_int(key);
            check(got == v.as_int(), t[3], std::to_string(got));
        } else {
            store_->set_int(key, static_cast<std::int32_t>(v.as_int()));
        }
    } else if (kind == "float") {
        if (!ok || !v.is_number()) error("\"" + t[3] + "\" is not a number");
        if (expect) {
            float got = store_->get_float(key);
            check(std::fabs(got - v.as_number()) <= 1e-4, t[3], Value(got).to_text());
        } else {
            store_->set_float(key, static_cast<float>(v.as_number()));
        }
    } else if (kind == "string") {
        std::string s = unquote(t[3]);
        if (expect) {
            std::string got = store_->get_string(key);
            check(got == s, "\"" + s + "\"", "\"" + got + "\"");
        } else {
            store_->set_string(key, s);
        }
    } else {
        error("say int, float or string, not \"" + kind + "\"");
    }
}

void Console::cmd_expect_log(const std::string& rest) {
    std::string text = unquote(trim(rest));
    if (text.empty()) error("usage: expect-log TEXT");
    // The cursor counts every line ever written, so it survives the log
    // dropping old lines; lines dropped unread cannot be matched any more.
    const engine::Log& log = world_->log();
    const auto& lines = log.lines();
    const std::size_t from = std::max(log_cursor_, log.dropped()) - log.dropped();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) {
            log_cursor_ = log.dropped() + i + 1;
            check(true, "", "");
            return;
        }
    }
    std::string last = lines.size() > from ? "\"" + lines.back().text + "\" (last of " +
                                                 std::to_string(lines.size() - from) + " new lines)"
                                           : "no new log lines";
    check(false, "a log line containing \"" + text + "\"", last);
}

void Console::cmd_expect_event(const std::string& rest) {
    std::string text = unquote(trim(rest));
    if (text.empty()) error("usage: expect-event TEXT");
    auto* rec = dynamic_cast<engine::RecordingAnalytics*>(&engine::analytics());
    if (!rec) error("expect-event: analytics events are not recorded in this run");
    const auto& events = rec->events();
    for (std::size_t i = event_cursor_; i < events.size(); ++i) {
        if (events[i].text == text) {
            event_cursor_ = i + 1;
            check(true, "", "");
            return;
        }
    }
    std::string last = events.size() > event_cursor_ ? "\"" + events.back().text + "\"" : "no new events";
    check(false, "an analytics event \"" + text + "\"", last);
}

void Console::cmd_device(const std::vector<std::string>& t) {
    auto* dev = dynamic_cast<engine::SimulatedDevice*>(&engine::device());
    if (!dev) error("device: this run uses the real device");
    const std::string& what = t[1];
    if (what == "memory") {
        Value v;
        if (!parse_literal(t[2], v) || v.kind() != Value::Kind::Int || v.as_int() < 0)
            error("device memory: \"" + t[2] + "\" is not a number of megabytes");
        dev->memory = static_cast<int>(v.as_int());
    } else if (what == "os") {
        dev->os = unquote(t[2]);
    } else if (what == "network") {
        if (t[2] == "none") dev->network = engine::Reachability::NotReachable;
        else if (t[2] == "carrier") dev->network = engine::Reachability::ViaCarrier;
        else if (t[2] == "wifi") dev->network = engine::Reachability::ViaLocalArea;
        else error("device network: say none, carrier or wifi");
    } else {
        error("device: say memory, os or network, not \"" + what + "\"");
    }
}

void Console::cmd_expect_count(const std::vector<std::string>& t) {
    const engine::TypeInfo* type = engine::registry().find(t[1]);
    if (!type) error("unknown behaviour \"" + t[1] + "\"");
    Value n;
    if (!parse_literal(t[2], n) || n.kind() != Value::Kind::Int) error("\"" + t[2] + "\" is not a count");
    auto live = world_->find_objects_of_type(*type, false);
    check(static_cast<std::int64_t>(live.size()) == n.as_int(), t[2], std::to_string(live.size()));
}

void Console::dump(const engine::GameObject& g, int depth) {
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << g.name();
    if (!g.active_self()) out_ << " (inactive)";
    out_ << " [";
    bool first = true;
    for (auto& c : g.components()) {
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
        err << "usage: mechcity-sim [--content DIR] [--store PATH] [--seed N] [--dt SECONDS] [--verbose] [SCRIPT|-]\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            if (v.empty() || *end || !(d > 0) || !std::isfinite(d)) {
                err << "mechcity-sim: --dt needs a positive number of seconds\n";
                return 2;
            }
            options.dt = d;
        } else if (a == "--verbose" || a == "-v") {
            options.verbose = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            err << "mechcity-sim: unknown option " << a << "\n";
            return usage();
        } else if (script.empty()) {
            script = a;
        } else {
            return usage();
        }
    }
    if (script.empty()) script = "-";
    return -1;
}

}  // namespace sim
