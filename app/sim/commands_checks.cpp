// The console's checks: each counts as passed or failed, and a failed one
// prints what was expected and what came.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/sim/commands.hpp"
#include "app/sim/compare.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"

namespace sim {

using engine::Value;

// A literal that cannot be parsed is a mistake in the script and stops with an error; only a value
// that differs counts as a failed check.
void cmd_expect(Console& con, const Line& line) {
    const auto& t = line.words;
    Place p = con.place(t[1]);
    Value expected;
    if (!con.parse_literal(t[2], expected))
        Console::fail("expect: \"" + t[2] + "\" is not a value (number, \"text\", true, false, null, (x, y, z))");
    con.check(matches(p.value, expected), shown(expected), shown(p.value));
}

// Bounds that are not numbers are a script error, while a place that holds something else is a
// failed check, since that is the game's state and not the script's.
void cmd_expect_between(Console& con, const Line& line) {
    const auto& t = line.words;
    Place p = con.place(t[1]);
    Value lo, hi;
    if (!con.parse_literal(t[2], lo) || !lo.is_number() || !con.parse_literal(t[3], hi) || !hi.is_number())
        Console::fail("expect-between: LOW and HIGH must be numbers");
    std::string range = "a number from " + lo.to_text() + " to " + hi.to_text();
    if (!p.value.is_number()) {
        con.check(false, range, shown(p.value));
        return;
    }
    double v = p.value.as_number();
    // Both ends are included and widened by 0.0001 to absorb rounding: with LOW 1 and HIGH 2,
    // 2.00005 passes and 2.001 fails.
    con.check(v >= lo.as_number() - 1e-4 && v <= hi.as_number() + 1e-4, range, p.value.to_text());
}

void cmd_expect_same(Console& con, const Line& line) {
    Place a = con.place(line.words[1]);
    Place b = con.place(line.words[2]);
    // The second expression is reported as the expected value and the first as the actual one.
    con.check(a.value.equals(b.value, 1e-4), shown(b.value), shown(a.value));
}

// pref_arg has already refused a value of the wrong kind, so each case reads only the field that
// its kind fills.
void cmd_expect_pref(Console& con, const Line& line) {
    const PrefArg a = pref_arg(con, line);
    const std::string& written = line.words[3];
    const engine::SettingsStore& store = con.store();
    switch (a.kind) {
        case engine::SettingsStore::Kind::Int: {
            const int got = store.get_int(a.key);
            // got is widened to 64 bits for the comparison, so a written 3000000000 simply differs
            // instead of wrapping to some int.
            con.check(got == a.whole, written, std::to_string(got));
            break;
        }
        case engine::SettingsStore::Kind::Float: {
            const float got = store.get_float(a.key);
            // The store returns a float and the script gives a double: 0.1 as a float is off by
            // about 0.0000000015, so exact equality would fail.
            con.check(std::fabs(got - a.number) <= 1e-4, written, Value(got).to_text());
            break;
        }
        case engine::SettingsStore::Kind::String: {
            const std::string got = store.get_string(a.key);
            con.check(got == a.text, "\"" + a.text + "\"", "\"" + got + "\"");
            break;
        }
    }
}

// Finds the next unread line that contains the text and moves the cursor past it, so two equal
// checks in a row need two such lines.
void cmd_expect_log(Console& con, const Line& line) {
    std::string text = unquote(line.rest);
    // An empty text would be found in whichever line comes next, so it is refused.
    if (text.empty()) Console::fail("usage: expect-log TEXT");
    // The cursor counts every line ever written, so it survives the log
    // dropping old lines; lines dropped unread cannot be matched any more.
    const engine::Log& log = con.world().log();
    const auto& lines = log.lines();
    std::size_t& cursor = con.log_cursor();
    // Turns the running count into an index into the lines still held. With 100 lines dropped, a
    // cursor of 130 gives 30; a cursor of 80 is first raised to 100 and gives 0, where plain
    // unsigned subtraction would wrap to a huge index.
    const std::size_t from = std::max(cursor, log.dropped()) - log.dropped();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) {
            // Back from index to running count: a match at index 30 with 100 dropped sets the
            // cursor to 131.
            cursor = log.dropped() + i + 1;
            con.check(true, "", "");
            return;
        }
    }
    std::string last = lines.size() > from ? "\"" + lines.back().text + "\" (last of " +
                                                 std::to_string(lines.size() - from) + " new lines)"
                                           : "no new log lines";
    con.check(false, "a log line containing \"" + text + "\"", last);
}

// Counts every line still held, from the start: a message that must come
// once, not once a frame.
void cmd_expect_log_count(Console& con, const Line& line) {
    const std::size_t space = line.rest.find(' ');
    Value n;
    if (space == std::string::npos || !con.parse_literal(line.rest.substr(0, space), n) ||
        n.kind() != Value::Kind::Int || n.as_int() < 0)
        Console::fail("usage: expect-log-count N TEXT");
    std::string rest = line.rest.substr(space);
    // Removes the spaces before the text so that unquote meets the opening quote first. If nothing
    // but spaces is left, the search gives npos, erase empties the string and the test below
    // refuses it.
    rest.erase(0, rest.find_first_not_of(' '));
    const std::string text = unquote(rest);
    if (text.empty()) Console::fail("usage: expect-log-count N TEXT");
    std::int64_t count = 0;
    for (const engine::LogLine& l : con.world().log().lines())
        if (l.text.find(text) != std::string::npos) ++count;
    con.check(count == n.as_int(), std::to_string(n.as_int()) + " log lines containing \"" + text + "\"",
              std::to_string(count));
}

// The whole event text must be equal, where expect-log accepts a part. Events have their own
// cursor, so log checks and event checks do not disturb each other.
void cmd_expect_event(Console& con, const Line& line) {
    std::string text = unquote(line.rest);
    if (text.empty()) Console::fail("usage: expect-event TEXT");
    auto* rec = dynamic_cast<engine::RecordingAnalytics*>(&engine::analytics());
    if (!rec) Console::fail("expect-event: analytics events are not recorded in this run");
    const auto& events = rec->events();
    std::size_t& cursor = con.event_cursor();
    for (std::size_t i = cursor; i < events.size(); ++i) {
        if (events[i].text == text) {
            cursor = i + 1;
            con.check(true, "", "");
            return;
        }
    }
    std::string last = events.size() > cursor ? "\"" + events.back().text + "\"" : "no new events";
    con.check(false, "an analytics event \"" + text + "\"", last);
}

void cmd_expect_count(Console& con, const Line& line) {
    const auto& t = line.words;
    const engine::TypeInfo* type = engine::registry().find(t[1]);
    if (!type) Console::fail("unknown behaviour \"" + t[1] + "\"");
    Value n;
    if (!con.parse_literal(t[2], n) || n.kind() != Value::Kind::Int) Console::fail("\"" + t[2] + "\" is not a count");
    auto live = con.world().find_objects_of_type(*type, false);
    con.check(static_cast<std::int64_t>(live.size()) == n.as_int(), t[2], std::to_string(live.size()));
}

// Waits in real (unscaled) time, as `run` counts it: a paused game (time
// scale 0) still ends the wait, and the time limit does not stretch with a
// slow-motion effect.
void cmd_wait_until(Console& con, const Line& line) {
    // The operator, value and time limit are all checked before the first frame, so a mistyped
    // line does not move the game.
    const auto& t = line.words;
    auto op = parse_op(t[2]);
    if (!op) Console::fail("wait-until: \"" + t[2] + "\" is not an operator (==, !=, <, <=, >, >=)");
    Value expected;
    if (!con.parse_literal(t[3], expected)) Console::fail("wait-until: \"" + t[3] + "\" is not a value");
    char* end = nullptr;
    double seconds = std::strtod(t[4].c_str(), &end);
    if (*end || t[4].empty() || seconds < 0 || !std::isfinite(seconds))
        Console::fail("wait-until: \"" + t[4] + "\" is not a number of seconds");
    const long frames = con.frames_for(seconds);
    // Checked before each frame and once after the last.
    for (long f = 0;; ++f) {
        // The expression is resolved again in each round, because a frame may change or replace
        // what it names.
        Value now = con.place(t[1]).value;
        if (holds(now, *op, expected)) {
            con.check(true, "", "");
            return;
        }
        // Placed between the test and the step, so the condition is tried once more than frames
        // are stepped: with 3 frames it is tried at f = 0, 1, 2 and 3. A limit of 0 frames tries
        // it once and steps none.
        if (f == frames) {
            con.check(false, t[1] + " " + op_text(*op) + " " + t[3] + " within " + t[4] + " s", shown(now));
            return;
        }
        con.step_frames(1);
    }
}

}  // namespace sim
