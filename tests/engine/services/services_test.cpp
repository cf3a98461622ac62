// Platform services: analytics files and device readings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/services/services.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Checks the service layer through real files and the real machine. The analytics cases give a
// JsonLinesAnalytics a path under the temp folder, send it events and read the file back line by
// line as JSON, so escaping, error reporting and time stamps are judged from the outside. The
// clock reached through engine::clock() is shared by the whole process, so the case that shifts it
// calls reset_services() before and after. The last cases cover device overrides and what a reset
// installs.
TEST(JsonLinesAnalytics, WritesOneParsableLinePerEventWhateverTheText) {
    fs::path dir = fs::temp_directory_path() / "mechcity-analytics-test";
    fs::remove_all(dir);
    JsonLinesAnalytics a(dir / "sub" / "analytics.jsonl");
    a.initialize();
    // A raw newline would split the second text over two lines, so it must be escaped. The third
    // is not valid UTF-8, which JSON cannot carry as it stands, so only its being a string is
    // checked.
    const std::string texts[] = {"ChallangeMode LevelNo 0 Started", "quote \" and\nnewline", "\xff\xfe not utf-8"};
    for (auto& t : texts) a.progression_event(ProgressionStatus::Start, t);
    // The writer is still open here, so an event has to be in the file by the time its call
    // returns.
    std::ifstream in(dir / "sub" / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["status"], "start");
    EXPECT_EQ(lines[1]["text"], texts[0]);
    EXPECT_EQ(lines[2]["text"], texts[1]);
    EXPECT_TRUE(lines[3]["text"].is_string());
    fs::remove_all(dir);
}

TEST(JsonLinesAnalytics, AnUnwritableFileIsReportedOnceAndPlayGoesOn) {
    World w;
    // A regular file where the folder should be.
    fs::path blocker = fs::temp_directory_path() / "mechcity-analytics-blocker";
    std::ofstream(blocker) << "x";
    JsonLinesAnalytics a(blocker / "analytics.jsonl");
    a.progression_event(ProgressionStatus::Start, "one");
    a.progression_event(ProgressionStatus::Start, "two");
    int errors = 0;
    for (auto& l : w.log().lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    fs::remove(blocker);
}

TEST(JsonLinesAnalytics, StampsEachEventWithTheDevicesClockSetBackOrNot) {
    reset_services();
    auto& clock = dynamic_cast<SimulatedClock&>(engine::clock());
    fs::path dir = fs::temp_directory_path() / "mechcity-analytics-clock-test";
    fs::remove_all(dir);
    JsonLinesAnalytics a(dir / "analytics.jsonl");
    a.progression_event(ProgressionStatus::Start, "first");
    clock.shift(-86400);  // a day back: the next event is stamped earlier
    a.progression_event(ProgressionStatus::Start, "second");
    // Shifting by minus now and one more second leaves the clock at -1, hence 23:59:59 on the last
    // day of 1969.
    clock.shift(-clock.now - 1);  // before 1970
    a.progression_event(ProgressionStatus::Start, "third");
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<std::string> times;
    for (std::string line; std::getline(in, line);) times.push_back(nlohmann::json::parse(line)["time"]);
    EXPECT_EQ(times, (std::vector<std::string>{"2027-01-01T00:00:00Z", "2026-12-31T00:00:00Z", "1969-12-31T23:59:59Z"}));
    fs::remove_all(dir);
    reset_services();
}

TEST(DesktopDevice, ReadsTheMachineUnlessOverridden) {
    DesktopDevice d;
    EXPECT_GT(d.memory_mb(), 64);
    EXPECT_FALSE(d.os_description().empty());
    d.memory_override = 1024;
    d.reachability_override = Reachability::NotReachable;
    EXPECT_EQ(d.memory_mb(), 1024);
    EXPECT_EQ(d.reachability(), Reachability::NotReachable);
}

TEST(Services, ResetGivesFreshRecordingAnalytics) {
    analytics().progression_event(ProgressionStatus::Start, "x");
    reset_services();
    auto* rec = dynamic_cast<RecordingAnalytics*>(&analytics());
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->events().empty());
    EXPECT_NE(dynamic_cast<SimulatedDevice*>(&device()), nullptr);
}

}  // namespace
