/*
 * Turns numbers into text by way of one intermediate form: the shortest digits that identify the
 * value, plus the place of the decimal point. One path lays out all those digits, plain or with an
 * exponent; the other rounds them to a number of decimals, working on characters and not on binary
 * values. Both deal with NaN and infinities first, because the digit extraction needs finite
 * input. Zero padding comes last, on finished text.
 */
#include "engine/ui/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::ui {

namespace {

// A finite non-zero number as decimal digits: value = 0.d1d2d3... x 10^scale.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    // Where the point falls relative to the digits: 1500 is "15" with scale 4, 0.05 is "5" with
    // scale -1.
    int scale = 0;
};

// The shortest digits that read back as the same value.
template <class F>
Decimal decimal_of(F v) {
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0) return d;
    char buf[64];
    // Runs in the caller's own type: 0.1f gives the single digit 1, while the same value widened
    // to double would need many more.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    // The printed exponent counts from after the first digit, the scale from before it, hence the
    // 1: 2.675 prints as 2.675e+00 and gets scale 1.
    d.scale = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

template <class F>
bool special(F v, std::string& out) {
    if (std::isnan(v)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out = v < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

template <class F>
std::string general(F v, int precision) {
    std::string out;
    if (special(v, out)) return out;
    // Also drops the sign of a negative zero, and leaves at least one digit for the code below to
    // index.
    if (v == 0) return "0";
    Decimal d = decimal_of(v);
    const int n = static_cast<int>(d.digits.size());
    if (d.negative) out = "-";
    // With precision 7, 1e7f has one digit and scale 8, so it gets an exponent; 16777216 has eight
    // digits and scale 8 and stays plain. 0.0001 has scale -3 and is still written out.
    if (d.scale > std::max(n, precision) || d.scale < -3) {
        out += d.digits[0];
        if (n > 1) out += "." + d.digits.substr(1);
        int exp = d.scale - 1;
        out += exp < 0 ? "E-" : "E+";
        std::string e = std::to_string(std::abs(exp));
        if (e.size() < 2) e.insert(0, "0");
        return out + e;
    }
    if (d.scale <= 0) return out + "0." + std::string(static_cast<std::size_t>(-d.scale), '0') + d.digits;
    if (d.scale >= n) return out + d.digits + std::string(static_cast<std::size_t>(d.scale - n), '0');
    return out + d.digits.substr(0, static_cast<std::size_t>(d.scale)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.scale));
}

template <class F>
std::string fixed(F v, int decimals) {
    std::string out;
    if (special(v, out)) return out;
    decimals = std::max(decimals, 0);
    Decimal d = decimal_of(v);
    int keep = d.scale + decimals;  // digits that stay
    // Even the first digit lies past the rounding place, so nothing can round up: 0.05 with no
    // decimals has keep -1.
    if (keep < 0) {
        d.digits.clear();
    } else if (keep < static_cast<int>(d.digits.size())) {
        bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (d.digits[static_cast<std::size_t>(i)] != '9') {
                    ++d.digits[static_cast<std::size_t>(i)];
                    break;
                }
                d.digits[static_cast<std::size_t>(i)] = '0';
            }
            // The kept digits were all 9, or none was kept, so a new leading 1 moves the point:
            // 9.96 with one decimal goes from "99" to "100" at scale 2, giving 10.0, and 0.5 with
            // none becomes 1.
            if (i < 0) {
                d.digits.insert(0, "1");
                ++d.scale;
            }
        }
    }
    auto digit = [&](int i) {
        return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    };
    std::string body;
    if (d.scale <= 0)
        body = "0";
    else
        for (int i = 0; i < d.scale; ++i) body += digit(i);
    if (decimals > 0) {
        body += '.';
        for (int i = 0; i < decimals; ++i) body += digit(d.scale + i);
    }
    bool zero = body.find_first_not_of("0.") == std::string::npos;
    return (d.negative && !zero ? "-" : "") + body;
}

std::string pad(std::string s, int min_digits) {
    bool neg = !s.empty() && s[0] == '-';
    std::size_t len = s.size() - (neg ? 1 : 0);
    if (static_cast<int>(len) < min_digits) s.insert(neg ? 1 : 0, static_cast<std::size_t>(min_digits) - len, '0');
    return s;
}

}  // namespace

std::string format_int(std::int64_t n) { return std::to_string(n); }

std::string format_digits(std::int64_t n, int min_digits) { return pad(std::to_string(n), min_digits); }

std::string format_rounded_digits(double v, int min_digits) {
    std::string s = fixed(v, 0);
    // Padding would put zeros in front of the word.
    if (std::isnan(v) || std::isinf(v)) return s;
    return pad(std::move(s), min_digits);
}

std::string format_float(float v) { return general(v, 7); }

std::string format_double(double v) { return general(v, 15); }

std::string format_fixed(float v, int decimals) { return fixed(v, decimals); }

std::string format_fixed(double v, int decimals) { return fixed(v, decimals); }

std::string format_clock(float seconds) {
    float minutes = std::trunc(seconds / 60.0f);
    float rest = std::trunc(std::fmod(seconds, 60.0f));
    return format_float(minutes) + ":" + format_float(rest);
}

}  // namespace engine::ui
