// The frame profile: each step of the frame counts under its own section,
// the slowest frames are the ones that were slow, and it costs nothing
// while off.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/engine/core/core_test_support.hpp"

namespace {

using namespace engine;
using namespace std::chrono_literals;

// Long enough to stand out of any frame of these tiny worlds.
constexpr auto kStall = 15ms;
constexpr std::int64_t kSlowFrame = 3;

bool slow_now() { return World::current()->time().frame == kSlowFrame; }
void stall() { std::this_thread::sleep_for(kStall); }

// Stalls in the moment it is told to, in frame kSlowFrame only.
class Staller : public Behaviour {
public:
    std::string moment;
    void start() override {
        if (moment == "start") stall();
    }
    void fixed_update() override {
        if (moment == "fixed" && slow_now()) stall();
    }
    void update() override {
        if (moment == "update" && slow_now()) stall();
        // A call made in a frame is due from the next frame on.
        if (moment == "call" && time().frame == kSlowFrame - 1) invoke("Stall", 0);
    }
    void late_update() override {
        if (moment == "late" && slow_now()) stall();
    }
    void Stall() { stall(); }
};

class StallingSystem : public System {
public:
    std::string moment;
    void physics_step(double) override {
        if (moment == "physics" && slow_now()) stall();
    }
    void frame_end() override {
        if (moment == "end" && slow_now()) stall();
    }
    std::string name = "stalling system";
    [[nodiscard]] std::string_view profile_name() const override { return name; }
};

void register_types() {
    coretest::register_types();
    registry().add<Staller, Behaviour>("CoreTestProfile_Staller",
                                       [](TypeBuilder<Staller>& t) { t.op("Stall", &Staller::Stall); });
}

TEST(FrameProfile, TheStalledStepCountsUnderItsSectionAndItsFrameIsTheSlowest) {
    struct Case {
        const char* moment;
        const char* section;
    };
    const Case cases[] = {
        {"start", "behaviours: start"},
        {"fixed", "behaviours: fixed_update"},
        {"update", "behaviours: update"},
        {"late", "behaviours: late_update"},
        {"call", "scheduler"},
        {"physics", "stalling system"},
        {"end", "stalling system"},
    };
    register_types();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        World w;
        StallingSystem sys;
        sys.moment = c.moment;
        w.add_system(&sys);
        w.set_profiling(true);
        GameObject& g = w.create_object("G");
        for (int f = 1; f <= 5; ++f) {
            // The start case's behaviour is added just before the slow frame,
            // so it starts in it; the others stall by the frame number.
            if (f == (c.moment == std::string("start") ? kSlowFrame : 1))
                g.add_component<Staller>()->moment = c.moment;
            w.step(0.02);  // one physics tick a frame
        }
        const FrameProfile& p = w.profile();
        EXPECT_EQ(p.frames(), 5);
        ASSERT_FALSE(p.slowest().empty());
        const FrameProfile::Frame& slow = p.slowest().front();
        EXPECT_EQ(slow.frame, kSlowFrame);
        EXPECT_GE(slow.total_ns, std::chrono::nanoseconds(kStall).count());
        for (std::size_t i = 1; i < p.slowest().size(); ++i)
            EXPECT_GE(p.slowest()[i - 1].total_ns, p.slowest()[i].total_ns) << "slowest first";
        std::int64_t stalled = -1;
        for (std::size_t i = 0; i < p.sections().size(); ++i) {
            const auto& s = p.sections()[i];
            if (s.name == c.section) {
                stalled = s.max_ns;
                EXPECT_EQ(slow.section_ns[i], s.max_ns);
            } else {
                EXPECT_LT(s.total_ns, std::chrono::nanoseconds(kStall).count()) << s.name;
            }
        }
        EXPECT_GE(stalled, std::chrono::nanoseconds(kStall).count()) << "no section " << c.section;
        const std::string report = p.report();
        EXPECT_NE(report.find("frame 3: "), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("(") + c.section + " "), std::string::npos)
            << "the slow frame names what took its time\n"
            << report;
        w.remove_system(&sys);
    }
}

TEST(FrameProfile, OffMeasuresNothingAndEnablingStartsAfresh) {
    register_types();
    World w;
    w.create_object("G").add_component<Staller>()->moment = "update";
    coretest::run_frames(w, 3);
    EXPECT_EQ(w.profile().frames(), 0);
    EXPECT_TRUE(w.profile().sections().empty());
    EXPECT_EQ(w.profile().report(), "profile: no frames measured\n");

    w.set_profiling(true);
    coretest::run_frames(w, 4);
    EXPECT_EQ(w.profile().frames(), 4);
    w.set_profiling(false);
    coretest::run_frames(w, 2);
    EXPECT_EQ(w.profile().frames(), 4) << "off keeps what was measured";
    w.set_profiling(true);
    coretest::run_frames(w, 1);
    EXPECT_EQ(w.profile().frames(), 1);
    EXPECT_EQ(w.profile().slowest().size(), 1u);
}

TEST(FrameProfile, TheMedianIsATypicalFrameAndTheP99TheStalledOne) {
    register_types();
    World w;
    w.create_object("G").add_component<Staller>()->moment = "update";
    EXPECT_EQ(w.profile().percentile_ns(0.5), 0) << "nothing measured yet";
    w.set_profiling(true);
    coretest::run_frames(w, 5);  // frame 3 stalls
    const FrameProfile& p = w.profile();
    const std::int64_t stall_ns = std::chrono::nanoseconds(kStall).count();
    EXPECT_LT(p.percentile_ns(0.5), stall_ns) << "one slow frame in five does not move the median";
    EXPECT_EQ(p.percentile_ns(0.99), p.slowest().front().total_ns);
    EXPECT_GE(p.percentile_ns(0.99), stall_ns);
    EXPECT_EQ(p.percentile_ns(0), p.slowest().back().total_ns) << "the fastest frame";
    EXPECT_NE(p.report().find("frame times: median "), std::string::npos) << p.report();
    // Starting afresh forgets the stalled frame.
    w.set_profiling(false);
    w.set_profiling(true);
    coretest::run_frames(w, 3);
    EXPECT_LT(w.profile().percentile_ns(0.99), stall_ns);
}

TEST(FrameProfile, KeepsOnlyTheSlowestFewFrames) {
    register_types();
    World w;
    w.set_profiling(true);
    coretest::run_frames(w, 40);
    EXPECT_EQ(w.profile().frames(), 40);
    EXPECT_EQ(w.profile().slowest().size(), FrameProfile::kSlowestKept);
}

// The world keeps each system's section rather than looking it up by name at
// every hook; what it keeps must follow the system list and a restarted
// profile, or a system's time lands under another's name.
TEST(FrameProfile, ASystemsTimeStaysUnderItsNameWhenTheListOrTheProfileChanges) {
    struct Case {
        const char* name;
        bool remove_quiet;      // the system before it goes, moving it up the list
        bool restart_profile;   // sections start afresh
    };
    const Case cases[] = {
        {"list unchanged", false, false},
        {"system before it removed", true, false},
        {"profile restarted", false, true},
        {"both", true, true},
    };
    register_types();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        StallingSystem quiet, stalling;
        quiet.name = "quiet system";
        stalling.moment = "end";
        w.add_system(&quiet);
        w.add_system(&stalling);
        w.set_profiling(true);
        w.step(0.02);
        if (c.remove_quiet) w.remove_system(&quiet);
        if (c.restart_profile) {
            w.set_profiling(false);
            w.set_profiling(true);
        }
        while (w.time().frame < kSlowFrame) w.step(0.02);
        std::int64_t stalled = -1;
        for (const auto& s : w.profile().sections()) {
            if (s.name == "stalling system")
                stalled = s.max_ns;
            else
                EXPECT_LT(s.max_ns, std::chrono::nanoseconds(kStall).count()) << s.name;
        }
        EXPECT_GE(stalled, std::chrono::nanoseconds(kStall).count());
        w.remove_system(&stalling);
        if (!c.remove_quiet) w.remove_system(&quiet);
    }
}

}  // namespace
