// The console's service checks: what was opened and shared is matched in
// order, each entry once, and a wrong ads command stops the script.
#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/console.hpp"
#include "engine/services/services.hpp"

namespace {

// Runs short scripts held in strings through sim::Console and checks what run() returns, the
// counts of passed and failed expectations and the text written. A ConsoleRun pairs one console
// with its own output stream, so the messages of one script do not mix with another's. Opened
// addresses and shared texts are put in directly through engine::browser() and engine::share()
// before the script reads them back.
struct ConsoleRun {
    // Declared before console: members are built in this order, so the stream exists when the
    // console's constructor gets it.
    std::ostringstream out;
    sim::Console console;
    ConsoleRun() : console(options(), out) {}
    static sim::Options options() {
        sim::Options o;
        o.content = std::string(MECHCITY_FIXTURE_DIR) + "/content";
        return o;
    }
};

TEST(ServiceCommands, OpenedAndSharedEntriesAreMatchedInOrderEachOnce) {
    ConsoleRun r;
    engine::browser().open_url("https://a");
    engine::browser().open_url("https://b");
    engine::share().share_text("My score: 10");
    std::istringstream in(
        "expect-opened \"https://b\"\n"
        "expect-opened \"https://a\"\n"  // before the last match: not seen again
        "expect-shared \"My score: 10\"\n"
        "expect-shared \"My score: 10\"\n"
        "opened\n");
    EXPECT_EQ(r.console.run(in, "case.sim"), 1);
    EXPECT_EQ(r.console.passed(), 2);
    EXPECT_EQ(r.console.failed(), 2);
    EXPECT_NE(r.out.str().find("case.sim:2: expected an opened address \"https://a\", got nothing new"),
              std::string::npos)
        << r.out.str();
    EXPECT_NE(r.out.str().find("https://a\nhttps://b\n"), std::string::npos);
}

TEST(ServiceCommands, AWrongAdsCommandIsAScriptError) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"ads fill popup 1", "ads fill: \"popup\" is not banner, interstitial, rewarded or app_open"},
        {"ads latency banner 2 1", "ads latency: say MIN and MAX in seconds, 0 <= MIN <= MAX"},
        {"ads close", "ads close: no full-screen ad is showing"},
        {"ads", "usage: ads fill KIND RATE"},
        {"expect-ad-requests banner", "usage: expect-ad-requests KIND N"},
        {"clock advance -1", "usage: clock advance SECONDS | clock shift SECONDS"},
        {"clock shift", "usage: clock advance SECONDS | clock shift SECONDS"},
        {"clock back 5", "usage: clock advance SECONDS | clock shift SECONDS"},
    };
    for (const auto& c : cases) {
        ConsoleRun r;
        std::istringstream in(std::string(c.line) + "\n");
        // A script error returns 2, which sets it apart from the 1 of a failed expectation.
        EXPECT_EQ(r.console.run(in, "case.sim"), 2) << c.line;
        EXPECT_NE(r.out.str().find(std::string("case.sim:1: error: ") + c.error), std::string::npos) << r.out.str();
    }
}

}  // namespace
