// Math in the content's convention: left-handed, y up, z forward, Euler
// degrees applied z, then x, then y.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"

namespace {

using namespace engine;

void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << to_string(a) << " vs " << to_string(b);
    EXPECT_NEAR(a.y, b.y, tol) << to_string(a) << " vs " << to_string(b);
    EXPECT_NEAR(a.z, b.z, tol) << to_string(a) << " vs " << to_string(b);
}

TEST(MathEuler, AppliesZThenXThenY) {
    struct Case {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    };
    // The mixed cases differ for any other order of the three turns.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw right
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},   // pitch down
        {{0, 0, 90}, Vec3::right(), Vec3::up()},       // roll left
        {{90, 90, 0}, Vec3::right(), Vec3::back()},    // x before y
        {{0, 90, 90}, Vec3::right(), Vec3::up()},      // z before y
        {{90, 0, 90}, Vec3::right(), Vec3::forward()}, // z before x
        {{30, 60, 45}, Vec3::zero(), Vec3::zero()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_string(c.euler));
        expect_near(Quat::euler(c.euler) * c.in, c.out);
        // Same as composing the single-axis turns in that order.
        const Quat composed = Quat::euler(0, c.euler.y, 0) * Quat::euler(c.euler.x, 0, 0) * Quat::euler(0, 0, c.euler.z);
        EXPECT_LT(angle_between(Quat::euler(c.euler), composed), 1e-3f);
    }
}

TEST(MathEuler, CanonicalAnglesRoundTrip) {
    // Outside gimbal lock, x in [0,90) or (270,360) and y, z anywhere read back as written.
    const Vec3 cases[] = {{0, 0, 0},   {10, 20, 30},  {300, 200, 100}, {45, 359, 1},
                          {80, 10, 350}, {271, 181, 91}, {5, 0, 180},    {0, 270, 270}};
    for (Vec3 v : cases) {
        SCOPED_TRACE(to_string(v));
        Vec3 back = Quat::euler(v).euler_angles();
        for (auto [got, want] : {std::pair{back.x, v.x}, {back.y, v.y}, {back.z, v.z}})
            EXPECT_NEAR(signed_degrees(got - want), 0.0f, 5e-3f) << to_string(back);
    }
}

TEST(MathEuler, GimbalLockStillReadsBackTheSameRotation) {
    const Vec3 cases[] = {{90, 30, 0}, {90, 30, 20}, {-90, 10, 70}, {270, 0, 45}};
    for (Vec3 v : cases) {
        SCOPED_TRACE(to_string(v));
        const Quat q = Quat::euler(v);
        const Vec3 back = q.euler_angles();
        EXPECT_NEAR(signed_degrees(back.x - v.x), 0.0f, 1e-2f);
        EXPECT_LT(angle_between(Quat::euler(back), q), 0.05f) << to_string(back);
    }
}

TEST(MathQuat, BuildersMapDirectionsAsNamed) {
    expect_near(Quat::angle_axis(90, Vec3::up()) * Vec3::forward(), Vec3::right());
    expect_near(Quat::angle_axis(-90, Vec3::up()) * Vec3::forward(), Vec3::left());

    struct Dir {
        Vec3 from;
        Vec3 to;
    };
    const Dir dirs[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-3, 0, 1}}, {{0, 1, 0}, {0, -1, 0}},  // opposite
        {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}},
    };
    for (const auto& d : dirs) {
        SCOPED_TRACE(to_string(d.from) + " -> " + to_string(d.to));
        const Quat q = Quat::from_to(d.from, d.to);
        expect_near(q * d.from.normalized(), d.to.normalized());
        // The inverse undoes it.
        expect_near(q.inverse() * (q * d.from), d.from);
    }

    const Vec3 looks[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}, {0.001f, 0, -1}};
    for (Vec3 f : looks) {
        SCOPED_TRACE(to_string(f));
        const Quat q = Quat::look_rotation(f);
        expect_near(q * Vec3::forward(), f.normalized());
        // Unit length even for the straight-up case.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    }
    // Not straight up: the up axis stays on the up side.
    EXPECT_GT((Quat::look_rotation({1, 0.2f, 0}) * Vec3::up()).y, 0.9f);
}

TEST(MathQuat, AngleBetweenRotationsResolvesSmallAngles) {
    // Game code compares against small thresholds ("close enough to aim").
    const Vec3 eulers[] = {{0, 0, 0}, {30, 60, 45}, {90, 0, 0}, {10, 200, 300}};
    for (Vec3 e : eulers) {
        SCOPED_TRACE(to_string(e));
        const Quat q = Quat::euler(e);
        EXPECT_LT(angle_between(q, q), 1e-3f);
        EXPECT_NEAR(angle_between(q, q * Quat::angle_axis(0.01f, Vec3::up())), 0.01f, 2e-3f);
        EXPECT_NEAR(angle_between(q, q * Quat::angle_axis(170, Vec3::right())), 170.0f, 0.01f);
        // q and -q are the same rotation.
        EXPECT_LT(angle_between(q, Quat{-q.x, -q.y, -q.z, -q.w}), 1e-3f);
    }
}

TEST(MathQuat, SlerpAndRotateTowardsStopAtTheTarget) {
    const Quat a = Quat::euler(0, 0, 0);
    const Quat b = Quat::euler(0, 120, 0);
    EXPECT_LT(angle_between(slerp(a, b, 0), a), 1e-3f);
    EXPECT_LT(angle_between(slerp(a, b, 1), b), 1e-3f);
    EXPECT_NEAR(angle_between(slerp(a, b, 0.25f), a), 30.0f, 0.05f);
    EXPECT_LT(angle_between(slerp(a, b, 2.0f), b), 1e-3f);  // t is clamped

    EXPECT_NEAR(angle_between(rotate_towards(a, b, 50), a), 50.0f, 0.05f);
    EXPECT_LT(angle_between(rotate_towards(a, b, 500), b), 1e-3f);  // no overshoot
    // The short way round: from 350 to 10 degrees is 20, not 340.
    EXPECT_NEAR(angle_between(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0)), 20.0f, 0.05f);
}

TEST(MathVec, MoveTowardsNeverOvershoots) {
    struct Case {
        const char* name;
        Vec3 from, to;
        float step;
        Vec3 expected;
    };
    const Case cases[] = {
        {"partial step", {0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {"diagonal", {1, 1, 1}, {4, 5, 1}, 2.5f, {2.5f, 3, 1}},
        {"exact arrival", {0, 0, 0}, {0, 4, 0}, 4, {0, 4, 0}},
        {"step past target", {0, 0, 0}, {0, 0, -2}, 100, {0, 0, -2}},
        {"zero step", {1, 2, 3}, {4, 5, 6}, 0, {1, 2, 3}},
        {"already there", {7, 7, 7}, {7, 7, 7}, 1, {7, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_near(move_towards(c.from, c.to, c.step), c.expected);
    }
}

TEST(MathVec, AngleBetweenIsUnsignedDegrees) {
    struct Case {
        Vec3 a, b;
        float deg;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90}, {{1, 0, 0}, {-1, 0, 0}, 180}, {{0, 0, 3}, {0, 0, 1}, 0},
        {{1, 0, 0}, {1, 1, 0}, 45}, {{0, 1, 0}, {1, -1, 0}, 135}, {{0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_string(c.a) + " " + to_string(c.b));
        EXPECT_NEAR(angle_between(c.a, c.b), c.deg, 1e-2f);
        EXPECT_NEAR(angle_between(c.b, c.a), c.deg, 1e-2f);
    }
}

TEST(MathDegrees, WrapAndSigned) {
    struct Case {
        float in, wrapped, signed_;
    };
    const Case cases[] = {
        {0, 0, 0},       {-90, 270, -90}, {450, 90, 90},   {360, 0, 0},     {-360, 0, 0},
        {180, 180, 180}, {-180, 180, 180}, {190, 190, -170}, {-0.5f, 359.5f, -0.5f}, {1080.25f, 0.25f, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const float w = wrap_degrees(c.in);
        EXPECT_GE(w, 0.0f);
        EXPECT_LT(w, 360.0f);
        EXPECT_NEAR(w, c.wrapped, 1e-3f);
        EXPECT_NEAR(signed_degrees(c.in), c.signed_, 1e-3f);
    }
    // A hair below 0 must not come back as 360.
    EXPECT_LT(wrap_degrees(-1e-6f), 360.0f);
}

TEST(MathFollow, DampingShareIsFrameRateIndependent) {
    // Closing the gap in one 1/30 s step equals two 1/60 s steps.
    const float one = damping_share(8, 1.0f / 30);
    const float half = damping_share(8, 1.0f / 60);
    EXPECT_NEAR(1 - one, (1 - half) * (1 - half), 1e-6f);
    EXPECT_EQ(damping_share(-3, 0.5f), 0.0f) << "a negative damping never moves";
    EXPECT_NEAR(damping_share(1000, 1), 1.0f, 1e-6f);
}

TEST(MathFollow, HeadingsOfDirections) {
    EXPECT_NEAR(heading_degrees({0, 0, 1}), 0, 1e-4f);
    EXPECT_NEAR(heading_degrees({1, 0, 0}), 90, 1e-4f);
    EXPECT_NEAR(heading_degrees({0, 0.5f, -2}), 180, 1e-4f);
    EXPECT_TRUE(std::isnan(heading_degrees({0, 1, 0}))) << "straight up has no heading";
}

}  // namespace
