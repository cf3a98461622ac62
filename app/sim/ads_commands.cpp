/*
 * Carries out the console's service commands on the engine's service objects and reports each
 * outcome as a value: a script error, a check with its expected and actual text, or neither for a
 * plain action. run_service_command picks a branch by the first word, and cmd_service turns the
 * result into a Console failure or check. Checks on opened addresses, shared texts and notices
 * search recorded lists forward from the caller's cursors, which move only on a match, so a script
 * must check entries of one list in the order they were recorded.
 */
#include "app/sim/ads_commands.hpp"
#include "app/sim/commands.hpp"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/services/app_state.hpp"
#include "engine/services/services.hpp"

namespace sim {

namespace {

// Removes one pair of surrounding quotes and keeps the character after a backslash as it is, so \n
// gives the letter n and not a line break. Text without both quotes comes back unchanged,
// backslashes included; the size test stops a lone quote from counting as both ends.
std::string unquoted(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        // A backslash that is the last character inside the quotes is kept: there i + 2 equals the
        // size, and skipping would copy the closing quote into the result.
        if (s[i] == '\\' && i + 2 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// True only when the whole text is one finite number. out is written on failure too, so callers
// must not use it unless the result is true.
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod leaves end on the terminator for an empty string as well, hence the separate test.
    // "5s" stops at the s, and "inf", "nan" or an overflowing "1e999" is refused by isfinite.
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

ServiceCommandResult fail(std::string text) { return {std::move(text)}; }

// The fill, latency and fail branches check the word count, then the kind, then any numbers, and
// call the network last, so a refused line changes none of its settings.
ServiceCommandResult ads_command(const std::vector<std::string>& t, std::ostream& out) {
    constexpr const char* kUsage =
        "usage: ads fill KIND RATE | ads latency KIND MIN MAX | ads fail KIND TEXT | ads finish | ads close | "
        "ads state (KIND: banner, interstitial, rewarded, app_open)";
    if (t.size() < 2) return fail(kUsage);
    engine::AdNetwork& net = engine::ad_network();
    const std::string& what = t[1];
    auto kind_at = [&](engine::AdKind& kind) { return t.size() > 2 && engine::ad_kind_from(t[2], kind); };
    engine::AdKind kind{};
    if (what == "fill") {
        double rate = 0;
        if (t.size() != 4) return fail("usage: ads fill KIND RATE");
        if (!kind_at(kind)) return fail("ads fill: \"" + t[2] + "\" is not banner, interstitial, rewarded or app_open");
        if (!number(t[3], rate) || rate < 0 || rate > 1) return fail("ads fill: \"" + t[3] + "\" is not a rate from 0 to 1");
        net.set_fill(kind, rate);
    } else if (what == "latency") {
        double lo = 0, hi = 0;
        if (t.size() != 5) return fail("usage: ads latency KIND MIN MAX");
        if (!kind_at(kind)) return fail("ads latency: \"" + t[2] + "\" is not banner, interstitial, rewarded or app_open");
        // Equal bounds are accepted: 0.5 0.5 passes, 2 1 does not. With lo at least 0 and hi at
        // least lo, hi needs no sign test of its own.
        if (!number(t[3], lo) || !number(t[4], hi) || lo < 0 || hi < lo)
            return fail("ads latency: say MIN and MAX in seconds, 0 <= MIN <= MAX");
        net.set_latency(kind, lo, hi);
    } else if (what == "fail") {
        if (t.size() != 4) return fail("usage: ads fail KIND TEXT");
        if (!kind_at(kind)) return fail("ads fail: \"" + t[2] + "\" is not banner, interstitial, rewarded or app_open");
        net.fail_next(kind, unquoted(t[3]));
    } else if (what == "finish" || what == "close") {
        if (t.size() != 2) return fail(std::string("usage: ads ") + what);
        // An empty string means the call worked; other text becomes the script error, with the
        // command put before it.
        std::string err = what == "finish" ? net.finish_showing() : net.close_showing();
        if (!err.empty()) return fail("ads " + what + ": " + err);
    } else if (what == "state") {
        if (t.size() != 2) return fail("usage: ads state");
        out << net.describe();
    } else {
        return fail(kUsage);
    }
    return {};
}

// expect-opened URL / expect-shared TEXT: the next entry since the last match.
ServiceCommandResult expect_recorded(const std::vector<std::string>& list, std::size_t& cursor,
                                     const std::string& wanted, const char* what) {
    // Entries passed over on the way to a match are used up as well: with the cursor at 1 and a
    // match at index 3, the cursor becomes 4 and entries 1 and 2 can no longer be matched.
    for (std::size_t i = cursor; i < list.size(); ++i)
        if (list[i] == wanted) {
            cursor = i + 1;
            return {{}, true};
        }
    // A failed search leaves the cursor where it was, so a later check can still find these
    // entries. The report shows the newest entry, provided it came after the last match.
    std::string last = list.size() > cursor ? "\"" + list.back() + "\"" : "nothing new";
    return {{}, false, std::string(what) + " \"" + wanted + "\"", last};
}

}  // namespace

// An empty optional means the word is not a service command; a service command used wrongly gives
// a result with error set. Callers must test the optional first.
std::optional<ServiceCommandResult> run_service_command(const std::vector<std::string>& t, ServiceCursors& cursors,
                                                        std::ostream& out) {
    if (t.empty()) return std::nullopt;
    const std::string& cmd = t[0];
    if (cmd == "ads") return ads_command(t, out);
    if (cmd == "expect-ad-requests") {
        engine::AdKind kind{};
        double n = 0;
        if (t.size() != 3) return fail("usage: expect-ad-requests KIND N");
        if (!engine::ad_kind_from(t[1], kind)) return fail("expect-ad-requests: \"" + t[1] + "\" is not an ad kind");
        if (!number(t[2], n)) return fail("expect-ad-requests: \"" + t[2] + "\" is not a count");
        long count = 0;
        // Adds 1 for each request of this kind in the whole list. No cursor is involved, so
        // requests counted by an earlier check count again.
        for (const auto& r : engine::ad_network().requests()) count += r.kind == kind;
        return ServiceCommandResult{{}, count == static_cast<long>(n), t[2] + " " + t[1] + " requests",
                                    std::to_string(count)};
    }
    if (cmd == "expect-banners") {
        double n = 0;
        if (t.size() != 2 || !number(t[1], n)) return fail("usage: expect-banners N");
        // Taken once, so the number compared and the sizes listed in the report describe the same
        // moment.
        const auto screen = engine::ad_network().screen();
        std::string shown;
        for (const auto& b : screen.banners)
            shown += (shown.empty() ? "" : ", ") + std::to_string(b.size.width) + "x" + std::to_string(b.size.height) +
                     " " + engine::to_string(b.position);
        // Compared as doubles, so a fractional N such as 1.5 equals no count and the check fails.
        return ServiceCommandResult{{}, static_cast<double>(screen.banners.size()) == n, t[1] + " banners on screen",
                                    std::to_string(screen.banners.size()) + (shown.empty() ? "" : " (" + shown + ")")};
    }
    if (cmd == "expect-showing") {
        if (t.size() != 2) return fail("usage: expect-showing KIND|none");
        // Parsed only to prove the word valid. The comparison below is on text, so it depends on
        // to_string giving the same words that ad_kind_from accepts.
        engine::AdKind kind{};
        if (t[1] != "none" && !engine::ad_kind_from(t[1], kind))
            return fail("expect-showing: say banner, interstitial, rewarded, app_open or none");
        const auto showing = engine::ad_network().screen().showing;
        const std::string actual = showing ? engine::to_string(showing->kind) : "none";
        return ServiceCommandResult{{}, actual == t[1], "a showing ad: " + t[1], actual};
    }
    if (cmd == "app") {
        if (t.size() != 2 || (t[1] != "foreground" && t[1] != "background"))
            return fail("usage: app foreground|background");
        engine::app_state_changed().raise(t[1] == "foreground" ? engine::AppState::Foreground
                                                               : engine::AppState::Background);
        return ServiceCommandResult{};
    }
    if (cmd == "clock") {
        double s = 0;
        // advance: time passes. shift: the player sets the wall clock forward
        // or back (negative), and no time passes.
        const bool shift = t.size() == 3 && t[1] == "shift";
        // The size test comes first so that t[1] and t[2] exist when read. advance -5 is refused,
        // shift -5 is accepted.
        if (t.size() != 3 || (t[1] != "advance" && !shift) || !number(t[2], s) || (!shift && s < 0))
            return fail("usage: clock advance SECONDS | clock shift SECONDS");
        // The cast gives null when another clock is installed; time can be moved only on the
        // simulated one.
        auto* clock = dynamic_cast<engine::SimulatedClock*>(&engine::clock());
        if (!clock) return fail("clock: this run uses the real clock");
        if (shift)
            clock->shift(s);
        else
            clock->advance(s);
        return ServiceCommandResult{};
    }
    if (cmd == "expect-quit") {
        if (t.size() != 2 || (t[1] != "yes" && t[1] != "no")) return fail("usage: expect-quit yes|no");
        const std::string asked = engine::app_quit().requested() ? "yes" : "no";
        return ServiceCommandResult{{}, asked == t[1], "quit asked: " + t[1], asked};
    }
    if (cmd == "opened" || cmd == "shared") {
        if (t.size() != 1) return fail("usage: " + cmd);
        // Prints the full list and leaves the cursors alone, so looking does not affect later
        // expect-opened or expect-shared checks.
        const auto& list = cmd == "opened" ? engine::browser().opened() : engine::share().shared();
        for (const auto& s : list) out << s << "\n";
        return ServiceCommandResult{};
    }
    if (cmd == "expect-opened") {
        if (t.size() != 2) return fail("usage: expect-opened URL");
        return expect_recorded(engine::browser().opened(), cursors.opened, unquoted(t[1]), "an opened address");
    }
    if (cmd == "expect-notice") {
        // A notice names the store's file, which differs from run to run:
        // the script gives the part of the text it cares about.
        if (t.size() != 2) return fail("usage: expect-notice TEXT");
        const auto& list = engine::notices().shown();
        const std::string wanted = unquoted(t[1]);
        // The same forward search as expect_recorded, but a part of the notice is enough for a
        // match.
        for (std::size_t i = cursors.notices; i < list.size(); ++i)
            if (list[i].find(wanted) != std::string::npos) {
                cursors.notices = i + 1;
                return ServiceCommandResult{{}, true};
            }
        std::string last = list.size() > cursors.notices ? "\"" + list.back() + "\"" : "nothing new";
        return ServiceCommandResult{{}, false, "a notice with \"" + wanted + "\"", last};
    }
    if (cmd == "expect-notice-count") {
        double n = 0;
        if (t.size() != 2 || !number(t[1], n)) return fail("usage: expect-notice-count N");
        const auto count = engine::notices().shown().size();
        return ServiceCommandResult{{}, count == static_cast<std::size_t>(n), t[1] + " notices", std::to_string(count)};
    }
    if (cmd == "expect-shared") {
        if (t.size() != 2) return fail("usage: expect-shared TEXT");
        return expect_recorded(engine::share().shared(), cursors.shared, unquoted(t[1]), "a shared text");
    }
    return std::nullopt;
}

void install_console_ad_network(const std::filesystem::path& content, std::ostream& out) {
    engine::BuildConfig config;
    try {
        // If this throws, the assignment does not happen: config keeps its default values and is
        // still adjusted and installed below.
        config = engine::load_build_config(content / "build_config.json");
    } catch (const engine::ConfigError& e) {
        out << "content: " << e.what() << "\n";
    }
    // Replaces the fill and latency read from the file. A script can change them afterwards with
    // ads fill and ads latency.
    for (auto& kind : config.ad_network.kinds) {
        kind.fill = 1;
        kind.latency_min = kind.latency_max = 0;
    }
    engine::install_ad_network(std::move(config));
}

// The order of the tests matters: r must hold a result before its error is read, and this relies
// on Console::fail not returning.
void cmd_service(Console& c, const Line& line) {
    const auto r = run_service_command(line.words, c.service_cursors(), c.out());
    // Reached when the command table routes a word here that run_service_command has no branch
    // for, so a new service command needs both.
    if (!r) Console::fail("unknown command \"" + line.words[0] + "\"");
    if (!r->error.empty()) Console::fail(r->error);
    if (r->check) c.check(*r->check, r->expected, r->actual);
}

}  // namespace sim
