// What --stats writes and the inspector lists: frame times without the
// first frame, draw calls, and the profile's sections by their mean.
#include "frontend/frame_stats.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using frontend::FrameStats;
using std::chrono::milliseconds;

// A profile of `frames` frames with two sections: "world" 1 ms each frame
// and "drawing" 2 ms, 6 ms in the last.
engine::FrameProfile profile(int frames) {
    engine::FrameProfile p;
    p.set_enabled(true);
    const int world = p.section("world");
    const int drawing = p.section("drawing");
    for (int f = 1; f <= frames; ++f) {
        p.begin_frame(f);
        p.add(world, milliseconds(1));
        p.add(drawing, milliseconds(f == frames ? 6 : 2));
        p.end_frame();
    }
    return p;
}

TEST(FrameStats, LeavesTheFirstFrameOutOfTheFrameTimes) {
    FrameStats s;
    s.add({500'000'000, 9, 4});  // the first draw: shaders compiled, meshes uploaded
    s.add({10'000'000, 40, 100});
    s.add({30'000'000, 42, 101});
    s.add({20'000'000, 44, 102});
    const std::string r = s.report("mechcity stats\nsize: 1280x720", profile(4));
    EXPECT_NE(r.find("mechcity stats\nsize: 1280x720\nframes: 4\n"), std::string::npos) << r;
    EXPECT_NE(r.find("first frame: 500.000 ms, 9 draw calls"), std::string::npos) << r;
    EXPECT_NE(r.find("mean 20.000 ms, median 20.000 ms, max 30.000 ms"), std::string::npos) << r;
    EXPECT_NE(r.find("frames per second: 50.0 (from the mean), 50.0 (from the median)"), std::string::npos) << r;
    EXPECT_NE(r.find("draw calls per frame: mean 42.0, max 44"), std::string::npos) << r;
    EXPECT_NE(r.find("renderers drawn per frame: mean 101.0"), std::string::npos) << r;
    // The profile's table follows, with the window's own sections in it.
    EXPECT_NE(r.find("profile: 4 frames"), std::string::npos) << r;
    EXPECT_NE(r.find("drawing"), std::string::npos) << r;
}

TEST(FrameStats, AnEvenCountTakesTheMiddlePairsMeanAsMedian) {
    FrameStats s;
    for (std::int64_t ms : {100, 10, 40, 20, 30}) s.add({ms * 1'000'000, 1, 1});
    const std::string r = s.report("", profile(5));
    EXPECT_NE(r.find("median 25.000 ms"), std::string::npos) << r;
}

TEST(FrameStats, ARunOfOneFrameHasNoFrameTimes) {
    FrameStats s;
    s.add({5'000'000, 3, 2});
    const std::string r = s.report("", profile(1));
    EXPECT_NE(r.find("first frame: 5.000 ms"), std::string::npos) << r;
    EXPECT_EQ(r.find("frames per second"), std::string::npos) << r;
}

TEST(FrameStats, AFileThatCannotBeWrittenIsNamed) {
    FrameStats s;
    s.add({1'000'000, 1, 1});
    std::string error;
    const std::filesystem::path bad = std::filesystem::temp_directory_path() / "no-such-folder-mechcity" / "stats.txt";
    EXPECT_FALSE(s.write(bad, "", profile(1), error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;

    const std::filesystem::path good = std::filesystem::temp_directory_path() / "mechcity-frame-stats-test.txt";
    const engine::FrameProfile p = profile(1);
    ASSERT_TRUE(s.write(good, "head", p, error)) << error;
    std::ifstream in(good);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), s.report("head", p));
    std::filesystem::remove(good);
}

TEST(ProfileRows, ListSectionsByMeanWithTheLastFramesFigure) {
    const auto rows = frontend::profile_rows(profile(4));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "drawing");
    EXPECT_DOUBLE_EQ(rows[0].last_ms, 6);
    EXPECT_DOUBLE_EQ(rows[0].mean_ms, 3);
    EXPECT_DOUBLE_EQ(rows[0].max_ms, 6);
    EXPECT_EQ(rows[1].name, "world");
    EXPECT_DOUBLE_EQ(rows[1].mean_ms, 1);
}

// A host that takes the frames over gets the world's step sections inside
// its own frame, counted once per host frame.
TEST(FrameProfile, AHostedFrameHoldsTheStepsSections) {
    engine::FrameProfile p;
    p.set_enabled(true);
    p.set_hosted(true);
    const int host = p.section("host");
    const int step = p.section("step");
    p.begin_frame(1);
    p.add(host, milliseconds(2));
    p.begin_step(1);  // what World::step does: nothing, the host has the frame
    p.add(step, milliseconds(3));
    p.end_step();
    p.add(host, milliseconds(1));
    p.end_frame();
    ASSERT_EQ(p.frames(), 1);
    EXPECT_EQ(p.sections()[static_cast<std::size_t>(host)].total_ns, 3'000'000);
    EXPECT_EQ(p.sections()[static_cast<std::size_t>(step)].total_ns, 3'000'000);
    EXPECT_EQ(p.last().section_ns[static_cast<std::size_t>(step)], 3'000'000);

    // Not hosted, each step is a frame of its own.
    p.set_hosted(false);
    p.begin_step(2);
    p.add(step, milliseconds(1));
    p.end_step();
    EXPECT_EQ(p.frames(), 2);
}

}  // namespace
