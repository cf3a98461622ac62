/*
 * Turns operator words into Op values and back, and judges a value that was read against the
 * expected one. holds leaves equality and inequality to matches, which knows null references,
 * rotations and tolerances; the orderings it works out itself, on numbers.
 */
#include "app/sim/compare.hpp"

namespace sim {

using engine::Value;

std::optional<Op> parse_op(std::string_view w) {
    if (w == "==") return Op::Eq;
    if (w == "!=") return Op::Ne;
    if (w == "<") return Op::Lt;
    if (w == "<=") return Op::Le;
    if (w == ">") return Op::Gt;
    if (w == ">=") return Op::Ge;
    return std::nullopt;
}

const char* op_text(Op op) {
    switch (op) {
        case Op::Eq: return "==";
        case Op::Ne: return "!=";
        case Op::Lt: return "<";
        case Op::Le: return "<=";
        case Op::Gt: return ">";
        case Op::Ge: return ">=";
    }
    return "?";
}

bool matches(const Value& actual, const Value& expected) {
    // An object reference that points at nothing counts as null too, so both forms of absence
    // match.
    if (expected.is_none())
        return actual.is_none() || (actual.kind() == Value::Kind::Object && actual.as_object() == nullptr);
    if (expected.is_number() && actual.kind() == Value::Kind::Bool) return false;
    // A rotation is compared through its Euler angles, with the wider 1e-3 tolerance.
    if (expected.kind() == Value::Kind::Vec3 && actual.kind() == Value::Kind::Quat)
        return Value(actual.as_quat().euler_angles()).equals(expected, 1e-3);
    return actual.equals(expected, 1e-4);
}

bool holds(const Value& actual, Op op, const Value& expected) {
    if (op == Op::Eq) return matches(actual, expected);
    if (op == Op::Ne) return !matches(actual, expected);
    if (!actual.is_number() || !expected.is_number()) return false;
    // Within the same 1e-4 that makes two numbers equal for `==`.
    const double a = actual.as_number(), e = expected.as_number();
    // With 5 expected, 4.99995 is not less than 4.9999, so `<` fails while `<=` and `==` hold.
    switch (op) {
        case Op::Lt: return a < e - 1e-4;
        case Op::Le: return a <= e + 1e-4;
        case Op::Gt: return a > e + 1e-4;
        case Op::Ge: return a >= e - 1e-4;
        default: return false;
    }
}

std::string shown(const Value& v) {
    if (v.kind() == Value::Kind::String) return "\"" + v.as_string() + "\"";
    return v.to_text();
}

}  // namespace sim
