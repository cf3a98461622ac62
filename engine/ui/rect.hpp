#pragma once
// Screen rectangles and the nine-way alignment shared by texts and layouts.
//
// Screen space is in pixels with the origin at the lower-left corner of the
// screen and y pointing up, the convention the game's layout data is written
// in (anchor (0, 0) is the lower-left corner). A frontend whose window origin
// is at the top flips y once, when it hands pointer positions over and when
// it draws.
#include <string>

#include "engine/core/math.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr Rect from_min_max(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

    [[nodiscard]] constexpr Vec2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vec2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vec2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so a press on the border of two touching
    // buttons goes to the one on top rather than to neither.
    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

std::string to_string(const Rect& r);

// Where content sits inside a box: texts, a grid's block of cells.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A rectangle in data is [x, y, width, height].
template <>
struct ValueTraits<Rect> {
    static FieldType type() {
        FieldType t{Value::Kind::List};
        t.element = std::make_shared<FieldType>(ValueTraits<float>::type());
        return t;
    }
    static Value to(const Rect& r) {
        return Value(Value::List{Value(r.x), Value(r.y), Value(r.width), Value(r.height)});
    }
    static bool from(const Value& v, Rect& out) {
        if (v.kind() != Value::Kind::List || v.as_list().size() != 4) return false;
        float f[4];
        for (int i = 0; i < 4; ++i) {
            if (!v.as_list()[static_cast<std::size_t>(i)].is_number()) return false;
            f[i] = static_cast<float>(v.as_list()[static_cast<std::size_t>(i)].as_number());
        }
        out = Rect(f[0], f[1], f[2], f[3]);
        return true;
    }
};

}  // namespace engine
