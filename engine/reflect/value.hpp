#pragma once
// A dynamically typed value: what scene files, bindings, messages and the
// console hand to registered fields and operations.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/asset.hpp"

namespace engine {

class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Vec2, Vec3, Quat, Color, Object, Asset, List };
    using List = std::vector<Value>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(double f) : v_(f) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Vec2 v) : v_(v) {}
    Value(Vec3 v) : v_(v) {}
    Value(Quat q) : v_(q) {}
    Value(Color c) : v_(c) {}
    Value(Object* o) : v_(Ref<Object>(o)) {}
    Value(Ref<Object> o) : v_(std::move(o)) {}
    Value(std::shared_ptr<const Asset> a) : v_(std::move(a)) {}
    Value(List l) : v_(std::move(l)) {}

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(v_.index()); }
    [[nodiscard]] bool is_none() const { return kind() == Kind::None; }
    [[nodiscard]] bool is_number() const { return kind() == Kind::Int || kind() == Kind::Float; }

    [[nodiscard]] bool as_bool() const { return std::get<bool>(v_); }
    [[nodiscard]] std::int64_t as_int() const { return std::get<std::int64_t>(v_); }
    // Int or float, as a double.
    [[nodiscard]] double as_number() const {
        return kind() == Kind::Int ? static_cast<double>(std::get<std::int64_t>(v_)) : std::get<double>(v_);
    }
    [[nodiscard]] const std::string& as_string() const { return std::get<std::string>(v_); }
    [[nodiscard]] Vec2 as_vec2() const { return std::get<Vec2>(v_); }
    [[nodiscard]] Vec3 as_vec3() const { return std::get<Vec3>(v_); }
    [[nodiscard]] Quat as_quat() const { return std::get<Quat>(v_); }
    [[nodiscard]] Color as_color() const { return std::get<Color>(v_); }
    // The referenced object, or nullptr when absent or destroyed.
    [[nodiscard]] Object* as_object() const { return std::get<Ref<Object>>(v_).get(); }
    [[nodiscard]] const std::shared_ptr<const Asset>& as_asset() const { return std::get<std::shared_ptr<const Asset>>(v_); }
    [[nodiscard]] const List& as_list() const { return std::get<List>(v_); }
    [[nodiscard]] List& as_list() { return std::get<List>(v_); }

    // Equal kinds and values; numbers compare across int/float; object
    // references compare by identity (two absent references are equal).
    [[nodiscard]] bool equals(const Value& o, double tolerance = 0) const;
    // Text for the console: numbers in their shortest form, vectors "(x, y, z)",
    // objects by path, "null" for an absent reference.
    [[nodiscard]] std::string to_text() const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2, Vec3, Quat, Color, Ref<Object>,
                 std::shared_ptr<const Asset>, List>
        v_;
};

const char* to_string(Value::Kind kind);

}  // namespace engine
