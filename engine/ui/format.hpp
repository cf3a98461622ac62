#pragma once
// Number texts in the forms the game shows them.
//
// Floats in their default form are written the shortest way that reads back
// as the same float (1.5 -> "1.5", 2 -> "2", 0.1f -> "0.1"), switching to
// an exponent ("1E+07", "1E-05") for numbers of more than 7 integer digits
// (15 for doubles) beyond their significant ones, or smaller than 0.0001.
//
// Fixed and rounded forms round the number as that shortest form writes it,
// half away from zero: 2.5 -> "3", 0.125 with two decimals -> "0.13", and a
// float the game computed as 2.675 shows "2.68" although the nearest float
// lies a hair below. A result that rounds to zero never shows a minus sign
// ("0", not "-0"). Not-a-number shows "NaN", infinities "Infinity" and
// "-Infinity".
#include <cstdint>
#include <string>

namespace engine::ui {

// A whole number in decimal ("{0}" of an int): 42, -7.
[[nodiscard]] std::string format_int(std::int64_t n);
// A sign, then at least `min_digits` digits ("{0:D2}"): 5 -> "05",
// -1 -> "-01", 123 -> "123".
[[nodiscard]] std::string format_digits(std::int64_t n, int min_digits = 2);
// A number rounded to a whole one, then as format_digits ("{0:00}"):
// 4.0 -> "04", 2.5 -> "03", -1 -> "-01".
[[nodiscard]] std::string format_rounded_digits(double v, int min_digits = 2);
// A float's or double's default text.
[[nodiscard]] std::string format_float(float v);
[[nodiscard]] std::string format_double(double v);
// Exactly `decimals` decimals ("F0", "F1", "F2"): 2.5 -> "3" with none,
// 1.25 -> "1.3" with one, 3 -> "3.00" with two.
[[nodiscard]] std::string format_fixed(float v, int decimals);
[[nodiscard]] std::string format_fixed(double v, int decimals);
// The level clock: whole minutes, ":", whole remaining seconds, both cut
// toward zero and written without padding: 125 -> "2:5", 59.5 -> "0:59",
// 0.9 -> "0:0".
[[nodiscard]] std::string format_clock(float seconds);

}  // namespace engine::ui
