// The operators of wait-until and repeat-until: equality as `expect` has it,
// orderings only between numbers, both within expect's 1e-4.
#include "app/sim/compare.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Value;
using sim::Op;

TEST(ConsoleOperators, HoldAsDocumented) {
    struct Case {
        Value actual;
        const char* op;
        Value expected;
        bool holds;
    } cases[] = {
        {Value(std::int64_t{3}), "==", Value(3.00005), true},  // ints and floats, within 1e-4
        {Value(std::int64_t{3}), "!=", Value(3.00005), false},
        {Value(2.99995), "<", Value(std::int64_t{3}), false},  // equal within 1e-4 is not less
        {Value(2.99995), "<=", Value(std::int64_t{3}), true},
        {Value(3.0002), ">", Value(std::int64_t{3}), true},
        {Value(3.00005), ">=", Value(std::int64_t{3}), true},
        {Value(2.9998), ">=", Value(std::int64_t{3}), false},
        {Value(true), "==", Value(std::int64_t{1}), false},  // a bool is not the number 1
        {Value(true), ">", Value(std::int64_t{0}), false},
        {Value(std::string("Tanks:4/4")), ">", Value(std::int64_t{3}), false},
        {Value(std::string("a")), "!=", Value(std::string("b")), true},
        {Value(), "==", Value(), true},  // null
        {Value(static_cast<engine::Object*>(nullptr)), "==", Value(), true},  // an absent reference is null
        {Value(engine::Vec3(1, 2, 3)), "==", Value(engine::Vec3(1, 2, 3.00005f)), true},
        {Value(engine::Vec3(1, 2, 3)), "<", Value(engine::Vec3(2, 3, 4)), false},
    };
    for (const Case& c : cases) {
        auto op = sim::parse_op(c.op);
        ASSERT_TRUE(op) << c.op;
        EXPECT_EQ(sim::holds(c.actual, *op, c.expected), c.holds)
            << sim::shown(c.actual) << " " << c.op << " " << sim::shown(c.expected);
    }
}

TEST(ConsoleOperators, OnlyTheSixAreOperators) {
    for (const char* w : {"==", "!=", "<", "<=", ">", ">="}) {
        auto op = sim::parse_op(w);
        ASSERT_TRUE(op) << w;
        EXPECT_STREQ(sim::op_text(*op), w);
    }
    for (const char* w : {"=", "=>", "=<", "<>", "eq", ""}) EXPECT_FALSE(sim::parse_op(w)) << w;
}

}  // namespace
