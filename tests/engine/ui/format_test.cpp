// Number texts as the game shows them.
#include "engine/ui/format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

using namespace engine::ui;

// Runs one formatting call per table row and compares its text exactly, without building a world
// or a scene. A row holds a label, a deferred call and the expected text, which lets functions
// with different arguments share a single test body. The rows cover padded integers, the default
// texts of floats and doubles, fixed decimals with rounding, and the minutes and seconds of the
// clock.
struct FormatCase {
    const char* what;
    // Wrapped as a callable so that the formatting happens inside the test body, not while the
    // table is being built; a failure then belongs to its row.
    std::function<std::string()> run;
    // Compared with the std::string that run returns, so the contents are compared and not the
    // pointers.
    const char* expected;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

class Formats : public ::testing::TestWithParam<FormatCase> {};

// The label is streamed as well, because rows have no generated name suffix here and would
// otherwise be told apart by index.
TEST_P(Formats, WriteTheExpectedText) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// Used with both signs: the default text keeps the minus, and fixed decimals write the word
// without any decimals.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Rounding works on the decimal text, not the stored bits: 2.675f is stored just under 2.675, yet
// two decimals give 2.68. A carry may add a digit, as 9.96 becomes 10.0. Size alone does not
// choose the exponent form: 12345678 stays plain while the smaller 1e7 becomes 1E+07. The lowest
// int64 has no positive counterpart in its type, so its sign cannot be handled by plain negation.
// The clock cuts fractions and does not pad: 125 is 2 * 60 + 5, so 2:5, and -61 carries the sign
// in both parts.
INSTANTIATE_TEST_SUITE_P(
    Format, Formats,
    ::testing::Values(
        // Whole numbers and padded ones.
        FormatCase{"int", [] { return format_int(42); }, "42"},
        FormatCase{"negative int", [] { return format_int(-7); }, "-7"},
        FormatCase{"D2 pads", [] { return format_digits(5); }, "05"},
        FormatCase{"D2 zero", [] { return format_digits(0); }, "00"},
        FormatCase{"D2 negative: sign, then two digits", [] { return format_digits(-1); }, "-01"},
        FormatCase{"D2 longer stays", [] { return format_digits(123); }, "123"},
        FormatCase{"D2 long negative", [] { return format_digits(-123); }, "-123"},
        FormatCase{"D2 lowest", [] { return format_digits(std::numeric_limits<std::int64_t>::min()); },
                   "-9223372036854775808"},
        FormatCase{"00 whole", [] { return format_rounded_digits(4.0); }, "04"},
        FormatCase{"00 rounds half away", [] { return format_rounded_digits(2.5); }, "03"},
        FormatCase{"00 negative", [] { return format_rounded_digits(-1.0); }, "-01"},
        FormatCase{"00 rounds up to more digits", [] { return format_rounded_digits(99.5); }, "100"},
        FormatCase{"00 small negative is zero", [] { return format_rounded_digits(-0.4); }, "00"},
        // A float's default text.
        FormatCase{"1.5", [] { return format_float(1.5f); }, "1.5"},
        FormatCase{"2", [] { return format_float(2.0f); }, "2"},
        FormatCase{"0.1f", [] { return format_float(0.1f); }, "0.1"},
        FormatCase{"negative", [] { return format_float(-7.25f); }, "-7.25"},
        FormatCase{"third: shortest that reads back", [] { return format_float(1.0f / 3.0f); }, "0.33333334"},
        FormatCase{"zero", [] { return format_float(0.0f); }, "0"},
        FormatCase{"negative zero", [] { return format_float(-0.0f); }, "0"},
        FormatCase{"seven digits", [] { return format_float(1234567.0f); }, "1234567"},
        FormatCase{"eight significant digits", [] { return format_float(12345678.0f); }, "12345678"},
        FormatCase{"ten million", [] { return format_float(1e7f); }, "1E+07"},
        FormatCase{"small", [] { return format_float(0.0001f); }, "0.0001"},
        FormatCase{"smaller", [] { return format_float(0.00001f); }, "1E-05"},
        FormatCase{"smaller, digits", [] { return format_float(0.000012f); }, "1.2E-05"},
        FormatCase{"largest", [] { return format_float(std::numeric_limits<float>::max()); }, "3.4028235E+38"},
        FormatCase{"not a number", [] { return format_float(std::numeric_limits<float>::quiet_NaN()); }, "NaN"},
        FormatCase{"infinity", [] { return format_float(-kInf); }, "-Infinity"},
        FormatCase{"double tenth", [] { return format_double(0.1); }, "0.1"},
        FormatCase{"double third", [] { return format_double(1.0 / 3.0); }, "0.3333333333333333"},
        FormatCase{"double 15 digits", [] { return format_double(123456789012345.0); }, "123456789012345"},
        FormatCase{"double 1e15", [] { return format_double(1e15); }, "1E+15"},
        // Fixed decimals.
        FormatCase{"F0 half up", [] { return format_fixed(2.5f, 0); }, "3"},
        FormatCase{"F0 half away from zero", [] { return format_fixed(-2.5f, 0); }, "-3"},
        FormatCase{"F0 half of one", [] { return format_fixed(0.5f, 0); }, "1"},
        FormatCase{"F0 below half", [] { return format_fixed(1234.49f, 0); }, "1234"},
        FormatCase{"F0 no negative zero", [] { return format_fixed(-0.4f, 0); }, "0"},
        FormatCase{"F1", [] { return format_fixed(1.25f, 1); }, "1.3"},
        FormatCase{"F1 carries", [] { return format_fixed(9.96f, 1); }, "10.0"},
        FormatCase{"F1 from below the first digit", [] { return format_fixed(0.06f, 1); }, "0.1"},
        FormatCase{"F1 too small", [] { return format_fixed(0.004f, 1); }, "0.0"},
        FormatCase{"F1 no negative zero", [] { return format_fixed(-0.04f, 1); }, "0.0"},
        FormatCase{"F2 eighth", [] { return format_fixed(0.125f, 2); }, "0.13"},
        FormatCase{"F2 as written, not as stored", [] { return format_fixed(2.675f, 2); }, "2.68"},
        FormatCase{"F2 pads", [] { return format_fixed(3.0f, 2); }, "3.00"},
        FormatCase{"F2 zero", [] { return format_fixed(0.0f, 2); }, "0.00"},
        FormatCase{"F2 big", [] { return format_fixed(1e20f, 2); }, "100000000000000000000.00"},
        FormatCase{"F2 double", [] { return format_fixed(1234.005, 2); }, "1234.01"},
        FormatCase{"F2 infinity", [] { return format_fixed(kInf, 2); }, "Infinity"},
        // The level clock.
        FormatCase{"clock 125 s", [] { return format_clock(125); }, "2:5"},
        FormatCase{"clock 59.5 s", [] { return format_clock(59.5f); }, "0:59"},
        FormatCase{"clock 0.9 s", [] { return format_clock(0.9f); }, "0:0"},
        FormatCase{"clock ten minutes", [] { return format_clock(600); }, "10:0"},
        FormatCase{"clock just past zero", [] { return format_clock(-0.5f); }, "0:0"},
        FormatCase{"clock overrun", [] { return format_clock(-61); }, "-1:-1"}));

}  // namespace
