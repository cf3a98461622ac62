/*
 * Compares two values and writes a value as text, each by a switch on the kind held. Both
 * functions call themselves for the elements of a list, so lists may hold lists. A reference to a
 * destroyed object counts as no value: it equals null and prints as "null". Floats, vectors,
 * rotations and colours all pass through one number helper, so their parts read alike.
 */
#include "engine/reflect/value.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"

namespace engine {

const char* to_string(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::None: return "null";
        case Value::Kind::Bool: return "bool";
        case Value::Kind::Int: return "int";
        case Value::Kind::Float: return "float";
        case Value::Kind::String: return "string";
        case Value::Kind::Vec2: return "vector2";
        case Value::Kind::Vec3: return "vector3";
        case Value::Kind::Quat: return "rotation";
        case Value::Kind::Color: return "colour";
        case Value::Kind::Object: return "reference";
        case Value::Kind::Asset: return "asset";
        case Value::Kind::List: return "array";
    }
    return "?";
}

const char* to_string(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template: return "template";
        case AssetKind::Sprite: return "sprite";
        case AssetKind::Sound: return "sound";
        case AssetKind::Material: return "material";
        case AssetKind::Animation: return "animation";
        case AssetKind::Mesh: return "mesh";
    }
    return "?";
}

namespace {
// The bound is inclusive, so a tolerance of 0 asks for exact equality. NaN is near nothing, itself
// included.
bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
// Whole numbers below 1e15 in size print without a point or exponent, so 3.0 gives "3". The rest
// get seven significant digits, which hides the tail a float picks up when widened: 0.1f is held
// as about 0.10000000149 and prints "0.1". Infinity fails the size test and NaN the equality, so
// both take the second branch.
std::string num(double d) {
    char buf[64];
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", d);
    } else {
        std::snprintf(buf, sizeof buf, "%.7g", d);
    }
    return buf;
}
}  // namespace

bool Value::equals(const Value& o, double tol) const {
    // Must come before the kind test, which would tell Int 1 from Float 1.0.
    if (is_number() && o.is_number()) return near(as_number(), o.as_number(), tol);
    // An empty value and an absent reference differ in kind but both mean null, so the two mixed
    // cases, one for each side, are settled before kinds are compared.
    if (kind() == Kind::Object && o.is_none()) return as_object() == nullptr;
    if (is_none() && o.kind() == Kind::Object) return o.as_object() == nullptr;
    if (kind() != o.kind()) return false;
    switch (kind()) {
        case Kind::None: return true;
        case Kind::Bool: return as_bool() == o.as_bool();
        case Kind::String: return as_string() == o.as_string();
        case Kind::Vec2: return near(as_vec2().x, o.as_vec2().x, tol) && near(as_vec2().y, o.as_vec2().y, tol);
        case Kind::Vec3: {
            Vec3 a = as_vec3(), b = o.as_vec3();
            return near(a.x, b.x, tol) && near(a.y, b.y, tol) && near(a.z, b.z, tol);
        }
        case Kind::Quat: {
            Quat a = as_quat(), b = o.as_quat();
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is dropped. For unit quaternions the result is 1 when the rotations match; the extra
            // 1e-6 absorbs rounding, so equal rotations still match at tolerance 0.
            double d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
            return near(d, 1.0, tol + 1e-6);
        }
        case Kind::Color: {
            Color a = as_color(), b = o.as_color();
            return near(a.r, b.r, tol) && near(a.g, b.g, tol) && near(a.b, b.b, tol) && near(a.a, b.a, tol);
        }
        case Kind::Object: return as_object() == o.as_object();
        case Kind::Asset: return as_asset() == o.as_asset();
        case Kind::List: {
            const auto &a = as_list(), &b = o.as_list();
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!a[i].equals(b[i], tol)) return false;
            return true;
        }
        default: return false;
    }
}

std::string Value::to_text() const {
    switch (kind()) {
        case Kind::None: return "null";
        case Kind::Bool: return as_bool() ? "true" : "false";
        case Kind::Int: return std::to_string(as_int());
        case Kind::Float: return num(as_number());
        case Kind::String: return as_string();
        case Kind::Vec2: return "(" + num(as_vec2().x) + ", " + num(as_vec2().y) + ")";
        case Kind::Vec3: {
            Vec3 v = as_vec3();
            return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")";
        }
        case Kind::Quat: {
            Vec3 e = as_quat().euler_angles();
            return "(" + num(e.x) + ", " + num(e.y) + ", " + num(e.z) + ")";
        }
        case Kind::Color: {
            Color c = as_color();
            return "(" + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + ")";
        }
        case Kind::Object: {
            Object* o = as_object();
            if (!o) return "null";
            if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
            if (auto* c = dynamic_cast<Component*>(o)) return c->game_object().path() + ":" + c->type_name();
            return "object";
        }
        case Kind::Asset: return as_asset() ? std::string(to_string(as_asset()->kind())) + ":" + as_asset()->name() : "null";
        case Kind::List: {
            std::string s = "[";
            const auto& l = as_list();
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) s += ", ";
                // Strings go in without quotes, so a list of the one string "a, b" reads the same
                // as a list of "a" and "b".
                s += l[i].to_text();
            }
            return s + "]";
        }
    }
    return "?";
}

}  // namespace engine
