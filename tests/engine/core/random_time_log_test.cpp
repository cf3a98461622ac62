// The seeded random source, scaled and real time, and the captured log.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace engine;

// Checks that seeded draws repeat and stay within range, that the world's clock separates scaled
// from real time, and that the log keeps its lines in order. draws mixes integer, float, index and
// value calls in one sequence, so two equal lists show that both generators stay in step across
// all four kinds. The statistical tests use fixed seeds, so a result is the same on each run. The
// log tests write both through the free functions, which find a world themselves, and directly to
// a Log.
std::vector<double> draws(Random& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.range_inclusive(-100, 100));
        out.push_back(r.range(-1.0f, 1.0f));
        out.push_back(r.index(17));
        out.push_back(r.value());
    }
    return out;
}

TEST(RandomSource, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    const auto da = draws(a, 500);
    EXPECT_EQ(da, draws(b, 500));
    EXPECT_NE(da, draws(c, 500));
    // The generator is 500 rounds in by now; reseeding must drop all of that state and begin
    // again.
    a.reseed(42);
    EXPECT_EQ(draws(a, 500), da);

    // Two headless worlds draw alike, so a run can be replayed.
    std::vector<double> first, second;
    {
        // Each world has its own block, so the second is built only after the first is gone.
        World w;
        first = draws(w.random(), 200);
    }
    {
        World w;
        second = draws(w.random(), 200);
    }
    EXPECT_EQ(first, second);
}

TEST(RandomSource, RangeInclusiveHitsBothEndsAndNothingOutside) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 1}, {-3, 3}, {0, 9}, {5, 5}, {-10, -8}, {1, 2}};
    Random r(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        const int span = c.b - c.a + 1;
        // Scales with the span so each value is expected 2000 times: -3..3 has 7 values and gets
        // 14000 draws.
        const int n = 2000 * span;
        std::map<int, int> seen;
        for (int i = 0; i < n; ++i) ++seen[r.range_inclusive(c.a, c.b)];
        EXPECT_EQ(seen.begin()->first, c.a);
        EXPECT_EQ(seen.rbegin()->first, c.b);
        EXPECT_EQ(static_cast<int>(seen.size()), span);  // every value in between too
        // The margin of 300 is more than six standard deviations for these spans, so it catches a
        // skewed range but not ordinary scatter.
        for (auto [v, k] : seen) EXPECT_NEAR(k, 2000, 300) << "value " << v;
    }
}

TEST(RandomSource, RangeInclusiveEdgeInputs) {
    Random r(3);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(r.range_inclusive(10, 2), 10);  // reversed gives the first
        // The ends are 4000000000 apart, more than an int can hold, so the span cannot be computed
        // in int.
        const int wide = r.range_inclusive(-2000000000, 2000000000);
        EXPECT_GE(wide, -2000000000);
        EXPECT_LE(wide, 2000000000);
        const int full = r.range_inclusive(INT_MIN, INT_MAX);
        (void)full;  // any int is in range; this must simply not overflow (UBSan)
        // Counting up past the upper end would overflow here. No upper check is needed, as no int
        // is larger.
        const int top = r.range_inclusive(INT_MAX - 1, INT_MAX);
        EXPECT_GE(top, INT_MAX - 1);
    }
}

TEST(RandomSource, RangeFloatStaysWithinAndSpreadsAcross) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0, 1}, {-5, 5}, {100, 101}, {3, -3}, {2, 2}};
    Random r(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        // Reversed bounds such as {3, -3} are valid for floats and cover the same interval, unlike
        // the integer version, which returns its first argument.
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each starts at the opposite end, so real draws have to move it.
        float seen_lo = hi, seen_hi = lo;
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen_lo = std::min(seen_lo, v);
            seen_hi = std::max(seen_hi, v);
            sum += v;
        }
        const float span = hi - lo;
        // Draws must come within 1% of both ends: for -5..5, at or below -4.9 and at or above 4.9.
        EXPECT_LE(seen_lo, lo + span * 0.01f);
        EXPECT_GE(seen_hi, hi - span * 0.01f);
        // For -5..5 the mean may be off by about 0.2. The small constant keeps the tolerance above
        // zero for {2, 2}, where the span is 0.
        EXPECT_NEAR(sum / n, (lo + hi) / 2.0, span * 0.02 + 1e-6);
    }
}

TEST(RandomSource, IndexAndValue) {
    Random r(5);
    std::map<int, int> seen;
    for (int i = 0; i < 7000; ++i) ++seen[r.index(7)];
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 6);
    // A count of one leaves only 0, and zero or negative counts give 0 as well.
    for (int n : {1, 0, -3}) {
        SCOPED_TRACE(n);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(r.index(n), 0);
    }
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        // One itself is excluded, unlike the upper end of range_inclusive.
        ASSERT_LT(v, 1.0f);
    }
}

TEST(WorldTime, ScaledTimeFollowsTheScaleAndRealTimeDoesNot) {
    struct Case {
        double scale, frame;
        int frames;
    };
    const Case cases[] = {{1, 1.0 / 60, 120}, {0.5, 1.0 / 60, 120}, {2, 1.0 / 30, 30}, {0, 1.0 / 60, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        World w;
        w.set_time_scale(c.scale);
        for (int i = 0; i < c.frames; ++i) w.step(c.frame);
        const Time& t = w.time();
        EXPECT_EQ(t.frame, c.frames);
        // At scale 0.5, 120 frames of 1/60 s give 1 s of scaled time and 2 s of real time. At
        // scale 0 this clock stands still while the real one goes on.
        EXPECT_NEAR(t.now, c.frames * c.frame * c.scale, 1e-9);
        EXPECT_NEAR(t.real_now, c.frames * c.frame, 1e-9);
        EXPECT_DOUBLE_EQ(t.delta, c.frame * c.scale);
        EXPECT_DOUBLE_EQ(t.real_delta, c.frame);
        EXPECT_DOUBLE_EQ(t.scale, c.scale);
        // The physics step length is the same at every scale.
        EXPECT_DOUBLE_EQ(t.fixed_delta, 0.02);
    }
}

TEST(WorldTime, ScaleChangesTakeEffectFromTheNextFrameAndNeverGoNegative) {
    World w;
    w.step(0.1);
    w.set_time_scale(0);
    w.step(0.1);
    w.set_time_scale(3);
    w.step(0.1);
    // 0.1 at scale 1, nothing at scale 0, then 0.1 at scale 3, which makes 0.4.
    EXPECT_NEAR(w.time().now, 0.1 + 0 + 0.3, 1e-12);
    EXPECT_NEAR(w.time().real_now, 0.3, 1e-12);
    w.set_time_scale(-2);
    // A negative scale is held at zero, so the next frame adds nothing and time cannot run
    // backwards.
    EXPECT_EQ(w.time().scale, 0.0);
    w.step(0.1);
    EXPECT_NEAR(w.time().now, 0.4, 1e-12);
}

TEST(WorldLog, KeepsEveryLineWithItsLevelAndFrame) {
    World w;
    std::vector<std::string> echoed;
    // The sink gets each line as it is written, in addition to the stored copy.
    w.log().set_sink([&echoed](const LogLine& l) { echoed.push_back(std::string(to_string(l.level)) + ":" + l.text); });
    log_info("first");
    w.step(0.1);
    w.step(0.1);
    log_warning("second");
    log_error("third");

    const auto& lines = w.log().lines();
    ASSERT_EQ(lines.size(), 3u);
    struct Expect {
        LogLevel level;
        const char* text;
        std::int64_t frame;
    };
    // The frame is the number of steps finished when the line was written: 0 before the first
    // step, 2 after two.
    const Expect expected[] = {{LogLevel::Info, "first", 0}, {LogLevel::Warning, "second", 2}, {LogLevel::Error, "third", 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].level, expected[i].level);
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].frame, expected[i].frame);
    }
    EXPECT_EQ(echoed, (std::vector<std::string>{"info:first", "warning:second", "error:third"}));
    w.log().clear();
    EXPECT_TRUE(w.log().lines().empty());
}

TEST(WorldLog, GoesToTheNewestLiveWorld) {
    World outer;
    {
        World inner;
        log_info("inner");
        EXPECT_EQ(inner.log().lines().size(), 1u);
    }
    log_info("outer");
    // Exactly one line: the one written while the inner world lived did not reach this log too.
    ASSERT_EQ(outer.log().lines().size(), 1u);
    EXPECT_EQ(outer.log().lines()[0].text, "outer");
}

TEST(WorldLog, KeepsTheNewestLinesOfALongSessionAndCountsTheRest) {
    Log log;
    // More than twice the limit, so old lines must have been trimmed at least once.
    const std::size_t total = 2 * Log::kMaxLines + 7;
    for (std::size_t i = 0; i < total; ++i) log.write(LogLevel::Info, std::to_string(i), 0);
    EXPECT_EQ(log.written(), total);
    ASSERT_LE(log.lines().size(), 2 * Log::kMaxLines);
    ASSERT_GE(log.lines().size(), Log::kMaxLines);
    // Line n ever written sits at n - dropped(), whatever was trimmed.
    EXPECT_EQ(log.lines().back().text, std::to_string(total - 1));
    // Each line's text is its own number, so the first one kept must equal the count of those
    // dropped before it.
    EXPECT_EQ(log.lines().front().text, std::to_string(log.dropped()));
    log.clear();
    // Cleared lines count as dropped, so the numbering carries on and the next line is number
    // `total`.
    EXPECT_EQ(log.dropped(), total);
    log.write(LogLevel::Info, "after", 0);
    EXPECT_EQ(log.written(), total + 1);
}

}  // namespace
