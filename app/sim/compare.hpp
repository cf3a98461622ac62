#pragma once
// How a script compares what it got with what it expects: `expect`'s
// equality and the operators of `wait-until` and `repeat ... until`.
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/value.hpp"

namespace sim {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// "==", "!=", "<", "<=", ">", ">="; nullopt for anything else.
[[nodiscard]] std::optional<Op> parse_op(std::string_view word);
[[nodiscard]] const char* op_text(Op op);

// Equality as `expect` has it: numbers within 1e-4, strings exactly, null for
// an absent reference, vectors per component.
[[nodiscard]] bool matches(const engine::Value& actual, const engine::Value& expected);
// `actual OP expected`. The orderings hold only between numbers; a value that
// is not a number (or a bool) is never less or greater than anything.
[[nodiscard]] bool holds(const engine::Value& actual, Op op, const engine::Value& expected);

// A value as a script writes it (strings quoted).
[[nodiscard]] std::string shown(const engine::Value& v);

}  // namespace sim
