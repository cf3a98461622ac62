/*
 * Lets C++ component types be reached by name at run time. Registry::add makes one TypeInfo per
 * type and hands it to a TypeBuilder, whose methods wrap member pointers in functions that take a
 * plain Component and a Value; ValueTraits and ArgTraits do the conversion inside those wrappers.
 * Later a name is looked up in the TypeInfo, and the wrapper found there is called with the
 * component. A base type has to be registered before the types derived from it.
 */
#pragma once
// The type registry: every component type registers its name, fields,
// operations, named sequences and static registrations once, explicitly, in a
// `reflect` function. Scene loading, bindings, send_message, timed calls by
// name, the console and the inspector all go through it.
//
//   void Spinner::reflect(TypeBuilder<Spinner>& t) {
//       t.field("speed", &Spinner::speed);
//       t.op("Boost", &Spinner::Boost);
//       t.sequence("Wobble", &Spinner::Wobble);
//       t.static_ref("instance", &Spinner::instance);
//   }
//   registry().add<Spinner>("Spinner");
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/names.hpp"
#include "engine/reflect/value.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {

struct TypeInfo;

// What a field holds, so data can be converted and checked against it.
struct FieldType {
    Value::Kind kind = Value::Kind::None;
    // For Object: the component type referred to, or nullptr for a GameObject.
    const TypeInfo* const* ref_type = nullptr;
    bool ref_is_object = false;
    AssetKind asset_kind = AssetKind::Template;
    // For List: the element type.
    std::shared_ptr<const FieldType> element;
    bool is_enum = false;
    bool is_binding = false;

    [[nodiscard]] std::string describe() const;
    // The slot is read at each call, so the answer changes from null to the type once that type is
    // registered.
    [[nodiscard]] const TypeInfo* component_type() const { return ref_type ? *ref_type : nullptr; }
};

// The accessors cast the component to the registering type without a check, so pass only a
// component whose type has this field in its base chain.
struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<Value(const Component&)> get;
    // Converts and stores; returns an error text, empty on success.
    std::function<std::string(Component&, const Value&)> set;
    bool read_only = false;
};

struct OpInfo {
    std::string name;
    NameId id = kNoName;  // `name` interned at registration: timed calls file and cancel by it
    Value::Kind arg = Value::Kind::None;  // None: no argument
    std::function<void(Component&, const Value&)> call;
};

struct SequenceInfo {
    std::string name;
    Value::Kind arg = Value::Kind::None;
    // Gives an empty Sequence when the argument does not convert.
    std::function<Sequence(Component&, const Value&)> make;
};

struct StaticInfo {
    std::string name;
    std::function<Value()> get;
    std::function<void(const Value&)> set;
};

// The address serves as the type's identity: is_a compares pointers. The lists hold only what the
// type itself registered, and lookups go on through base. Pointers returned by the lookups point
// into these vectors, so adding an entry later can leave earlier ones dangling.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for types that cannot be added from data
    // Tested with dynamic_cast, so it also holds for derived C++ classes, whether or not they were
    // registered with a base.
    std::function<bool(const Component&)> is_instance;
    std::uint8_t moments = 0;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<SequenceInfo> sequences;
    std::vector<StaticInfo> statics;

    // Lookups include base types.
    [[nodiscard]] const FieldInfo* field(std::string_view n) const;
    [[nodiscard]] const OpInfo* op(std::string_view n) const;
    [[nodiscard]] const SequenceInfo* sequence(std::string_view n) const;
    [[nodiscard]] const StaticInfo* static_ref(std::string_view n) const;
    [[nodiscard]] bool is_a(const TypeInfo& other) const;
};

// Conversion of C++ field types to and from Value.
template <class T, class = void>
struct ValueTraits;

// The kind must match exactly, and out is written only on success, so a failed conversion leaves
// it as it was. GET is an expression over v.
#define ENGINE_SIMPLE_TRAIT(T, K, GET)                                                   \
    template <>                                                                          \
    struct ValueTraits<T> {                                                              \
        static FieldType type() { return FieldType{Value::Kind::K}; }                    \
        static Value to(const T& v) { return Value(v); }                                 \
        static bool from(const Value& v, T& out) {                                       \
            if (v.kind() != Value::Kind::K) return false;                                \
            out = GET;                                                                   \
            return true;                                                                 \
        }                                                                                \
    };
ENGINE_SIMPLE_TRAIT(bool, Bool, v.as_bool())
ENGINE_SIMPLE_TRAIT(std::string, String, v.as_string())
ENGINE_SIMPLE_TRAIT(Vec2, Vec2, v.as_vec2())
ENGINE_SIMPLE_TRAIT(Color, Color, v.as_color())
#undef ENGINE_SIMPLE_TRAIT

template <>
struct ValueTraits<int> {
    static FieldType type() { return FieldType{Value::Kind::Int}; }
    static Value to(int v) { return Value(v); }
    // An Int outside the 32-bit range, such as 3000000000, is refused rather than wrapped. A Float
    // is range-checked before the cast, because converting an out-of-range double to int is
    // undefined; NaN fails those comparisons too. The cast drops the fraction and the result is
    // compared with the original: 3.0 gives 3, while 3.5 becomes 3, differs, and is refused.
    static bool from(const Value& v, int& out) {
        if (v.kind() == Value::Kind::Int) {
            if (v.as_int() < INT32_MIN || v.as_int() > INT32_MAX) return false;
            out = static_cast<int>(v.as_int());
            return true;
        }
        // A whole float converts (data written as 3.0).
        if (v.kind() == Value::Kind::Float && v.as_number() >= INT32_MIN && v.as_number() <= INT32_MAX &&
            v.as_number() == static_cast<double>(static_cast<int>(v.as_number()))) {
            out = static_cast<int>(v.as_number());
            return true;
        }
        return false;
    }
};
template <>
struct ValueTraits<float> {
    static FieldType type() { return FieldType{Value::Kind::Float}; }
    static Value to(float v) { return Value(v); }
    static bool from(const Value& v, float& out) {
        if (!v.is_number()) return false;
        out = static_cast<float>(v.as_number());
        return true;
    }
};
template <>
struct ValueTraits<double> {
    static FieldType type() { return FieldType{Value::Kind::Float}; }
    static Value to(double v) { return Value(v); }
    static bool from(const Value& v, double& out) {
        if (!v.is_number()) return false;
        out = v.as_number();
        return true;
    }
};
// Vectors also accept a Vec2 (z = 0); rotations are written as Euler degrees.
template <>
struct ValueTraits<Vec3> {
    static FieldType type() { return FieldType{Value::Kind::Vec3}; }
    static Value to(Vec3 v) { return Value(v); }
    static bool from(const Value& v, Vec3& out) {
        if (v.kind() == Value::Kind::Vec3) {
            out = v.as_vec3();
            return true;
        }
        if (v.kind() == Value::Kind::Vec2) {
            out = {v.as_vec2().x, v.as_vec2().y, 0};
            return true;
        }
        return false;
    }
};
template <>
struct ValueTraits<Quat> {
    static FieldType type() { return FieldType{Value::Kind::Quat}; }
    static Value to(Quat q) { return Value(q); }
    static bool from(const Value& v, Quat& out) {
        if (v.kind() == Value::Kind::Quat) {
            out = v.as_quat();
            return true;
        }
        if (v.kind() == Value::Kind::Vec3) {
            out = Quat::euler(v.as_vec3());
            return true;
        }
        return false;
    }
};
template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() {
        FieldType t{Value::Kind::Int};
        t.is_enum = true;
        return t;
    }
    static Value to(E v) { return Value(static_cast<int>(v)); }
    // Enums travel as their number, so an enumerator with value 2 is written as Int 2. Unlike the
    // int conversion, a whole float such as 2.0 is refused.
    static bool from(const Value& v, E& out) {
        if (v.kind() != Value::Kind::Int) return false;
        out = static_cast<E>(v.as_int());
        return true;
    }
};
template <class T>
struct ValueTraits<Ref<T>> {
    static FieldType type() {
        FieldType t{Value::Kind::Object};
        if constexpr (std::is_same_v<T, GameObject>) {
            t.ref_is_object = true;
        } else {
            // Keeps the address of the slot, not the pointer in it, so a type can have a reference
            // field to another type that is registered only later.
            t.ref_type = &type_slot<T>();
        }
        return t;
    }
    static Value to(const Ref<T>& r) { return Value(static_cast<Object*>(r.get())); }
    static bool from(const Value& v, Ref<T>& out) {
        if (v.is_none()) {
            out = nullptr;
            return true;
        }
        if (v.kind() != Value::Kind::Object) return false;
        Object* o = v.as_object();
        // An Object value can itself hold null; like None, it clears the reference and counts as
        // success.
        if (!o) {
            out = nullptr;
            return true;
        }
        T* t = dynamic_cast<T*>(o);
        if (!t) {
            // An object given for a component field: take its component.
            if constexpr (!std::is_same_v<T, GameObject>) {
                if (auto* g = dynamic_cast<GameObject*>(o)) t = g->get_component<T>();
            } else {
                // The reverse case: a component given for a GameObject field stands for the object
                // it sits on.
                if (auto* c = dynamic_cast<Component*>(o)) t = &c->game_object();
            }
        }
        // Reached, for example, when the given object has no component of type T; out keeps its
        // old target.
        if (!t) return false;
        out = Ref<T>(t);
        return true;
    }
};
// Only declared here: an asset class needs a specialisation with a `value` before an AssetRef to
// it can be registered as a field, or the code does not compile.
template <class A>
struct AssetKindOf;
template <class T>
struct ValueTraits<AssetRef<T>> {
    static FieldType type() {
        FieldType t{Value::Kind::Asset};
        t.asset_kind = AssetKindOf<T>::value;
        return t;
    }
    static Value to(const AssetRef<T>& r) { return Value(std::static_pointer_cast<const Asset>(r.shared())); }
    static bool from(const Value& v, AssetRef<T>& out) {
        if (v.is_none()) {
            out = AssetRef<T>();
            return true;
        }
        if (v.kind() != Value::Kind::Asset) return false;
        if (!v.as_asset()) {
            out = AssetRef<T>();
            return true;
        }
        auto p = std::dynamic_pointer_cast<const T>(v.as_asset());
        if (!p) return false;
        out = AssetRef<T>(std::move(p));
        return true;
    }
};
template <class T>
struct ValueTraits<std::vector<T>> {
    static FieldType type() {
        FieldType t{Value::Kind::List};
        // Held through a shared pointer because a FieldType cannot contain itself by value; a
        // vector of vectors adds one level per nesting.
        t.element = std::make_shared<FieldType>(ValueTraits<T>::type());
        return t;
    }
    static Value to(const std::vector<T>& v) {
        Value::List l;
        l.reserve(v.size());
        for (const auto& e : v) l.push_back(ValueTraits<T>::to(e));
        return Value(std::move(l));
    }
    static bool from(const Value& v, std::vector<T>& out) {
        if (v.kind() != Value::Kind::List) return false;
        // Elements are converted into a temporary, so the result is all or nothing: for a vector
        // of int, the list [1, 2, "x"] fails at the third element and out keeps its former
        // contents.
        std::vector<T> tmp(v.as_list().size());
        for (std::size_t i = 0; i < tmp.size(); ++i) {
            T e{};
            if (!ValueTraits<T>::from(v.as_list()[i], e)) return false;
            tmp[i] = std::move(e);
        }
        out = std::move(tmp);
        return true;
    }
};
// std::vector<bool> has proxy elements; spelled out.
template <>
struct ValueTraits<std::vector<bool>> {
    static FieldType type() {
        FieldType t{Value::Kind::List};
        t.element = std::make_shared<FieldType>(ValueTraits<bool>::type());
        return t;
    }
    static Value to(const std::vector<bool>& v) {
        Value::List l;
        for (bool e : v) l.push_back(Value(e));
        return Value(std::move(l));
    }
    static bool from(const Value& v, std::vector<bool>& out) {
        if (v.kind() != Value::Kind::List) return false;
        std::vector<bool> tmp;
        for (const auto& e : v.as_list()) {
            if (e.kind() != Value::Kind::Bool) return false;
            tmp.push_back(e.as_bool());
        }
        out = std::move(tmp);
        return true;
    }
};

// Argument conversion for operations.
template <class A>
struct ArgTraits {
    using D = std::remove_cvref_t<A>;
    // Const and reference are stripped first, so an operation taking const std::string& reports
    // String.
    static Value::Kind kind() { return ValueTraits<D>::type().kind; }
    static bool from(const Value& v, D& out) { return ValueTraits<D>::from(v, out); }
};
template <class T>
struct ArgTraits<T*> {
    static Value::Kind kind() { return Value::Kind::Object; }
    // Goes through the Ref conversion and so accepts the same inputs: a GameObject can stand for
    // its component, and None arrives as a null pointer, which the operation must be ready to
    // receive.
    static bool from(const Value& v, T*& out) {
        Ref<T> r;
        if (!ValueTraits<Ref<T>>::from(v, r)) return false;
        out = r.get();
        return true;
    }
};

// The op and sequence wrappers call this when an argument does not convert. It only logs; the
// wrapper then returns without running the method.
void report_bad_argument(const std::string& type, const std::string& op, const Value& arg);

// Adds entries to one TypeInfo; the methods return the builder so calls can be chained. The
// wrappers they store cast Component to T unchecked, which holds because entries are found through
// the component's own type or its bases. Names are not checked for repeats: lookups give the first
// entry of a name.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<F>::type();
        f.get = [member](const Component& c) { return ValueTraits<F>::to(static_cast<const T&>(c).*member); };
        f.set = [member, n = f.name](Component& c, const Value& v) -> std::string {
            // Converting into a temporary leaves the member untouched when the value does not fit;
            // the caller then gets the error text and decides what to do with it.
            F tmp{};
            if (!ValueTraits<F>::from(v, tmp))
                return "expected " + ValueTraits<F>::type().describe() + ", got " + to_string(v.kind());
            static_cast<T&>(c).*member = std::move(tmp);
            return {};
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A property read and written through functions (engine state such as a
    // text's string). Without a setter it is read-only.
    template <class F>
    TypeBuilder& property(std::string name, std::function<F(const T&)> get, std::function<void(T&, F)> set = {}) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<F>::type();
        f.get = [get](const Component& c) { return ValueTraits<F>::to(get(static_cast<const T&>(c))); };
        f.read_only = !set;
        if (set) {
            f.set = [set](Component& c, const Value& v) -> std::string {
                F tmp{};
                if (!ValueTraits<F>::from(v, tmp))
                    return "expected " + ValueTraits<F>::type().describe() + ", got " + to_string(v.kind());
                set(static_cast<T&>(c), std::move(tmp));
                return {};
            };
        } else {
            // A setter is stored even here, so calling set on a read-only field returns an error
            // text; an empty std::function would throw.
            f.set = [n = f.name](Component&, const Value&) -> std::string { return "is read-only"; };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // C is deduced separately from T because a pointer to an inherited method has the base class
    // in its type. The method's return value is dropped, and an argument sent along is ignored, so
    // a message with a value still reaches an operation that takes none.
    template <class R, class C>
    TypeBuilder& op(std::string name, R (C::*fn)()) {
        OpInfo o;
        o.name = std::move(name);
        // Interned from o.name because the parameter has already been moved from. Timed calls hand
        // this id to the scheduler along with the operation.
        o.id = intern(o.name);
        o.call = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        info_.ops.push_back(std::move(o));
        return *this;
    }
    template <class R, class C, class A>
    TypeBuilder& op(std::string name, R (C::*fn)(A)) {
        OpInfo o;
        o.name = std::move(name);
        o.id = intern(o.name);
        // Also what keeps this operation out of timed calls by name: those are refused unless the
        // kind is None.
        o.arg = ArgTraits<A>::kind();
        o.call = [fn, n = o.name](Component& c, const Value& v) {
            std::remove_cvref_t<A> a{};
            if (!ArgTraits<A>::from(v, a)) {
                report_bad_argument(c.type_name(), n, v);
                return;
            }
            (static_cast<T&>(c).*fn)(a);
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    template <class C>
    TypeBuilder& sequence(std::string name, Sequence (C::*fn)()) {
        SequenceInfo s;
        s.name = std::move(name);
        s.make = [fn](Component& c, const Value&) { return (static_cast<T&>(c).*fn)(); };
        info_.sequences.push_back(std::move(s));
        return *this;
    }
    template <class C, class A>
    TypeBuilder& sequence(std::string name, Sequence (C::*fn)(A)) {
        SequenceInfo s;
        s.name = std::move(name);
        s.arg = ArgTraits<A>::kind();
        s.make = [fn, n = s.name](Component& c, const Value& v) -> Sequence {
            std::remove_cvref_t<A> a{};
            if (!ArgTraits<A>::from(v, a)) {
                report_bad_argument(c.type_name(), n, v);
                return Sequence();
            }
            return (static_cast<T&>(c).*fn)(a);
        };
        info_.sequences.push_back(std::move(s));
        return *this;
    }

    // A static registration (`static Ref<T> instance;`) or any static field.
    template <class F>
    TypeBuilder& static_ref(std::string name, F* var) {
        StaticInfo s;
        s.name = std::move(name);
        s.get = [var]() { return ValueTraits<F>::to(*var); };
        s.set = [var](const Value& v) {
            // A value that does not convert is dropped without a report, and the variable keeps
            // its old value. The wrappers hold only its address, so it must outlive the registry's
            // use of it.
            F tmp{};
            if (ValueTraits<F>::from(v, tmp)) *var = std::move(tmp);
        };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    // The reflect function runs last in add, so changes it makes here, for example to create or
    // moments, are not overwritten.
    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

class Registry {
public:
    // Registers T under `name`, with `Base` as its registered base (its
    // fields and operations are found through T too). T::reflect is called
    // when it exists. Registering a type again does nothing, so the systems'
    // and kits' register functions need no guards of their own.
    template <class T, class Base = void>
    TypeInfo& add(std::string name);
    template <class T, class Base = void, class F>
    TypeInfo& add(std::string name, F&& reflect_fn);

    [[nodiscard]] const TypeInfo* find(std::string_view name) const;
    template <class T>
    [[nodiscard]] const TypeInfo* of() const {
        return type_slot<T>();
    }
    [[nodiscard]] std::vector<const TypeInfo*> all() const;

private:
    TypeInfo& make(std::string name, const TypeInfo*& slot);
    // The transparent comparison std::less<> lets find search with a string_view without building
    // a std::string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    // Types whose name was taken (see make): reachable from code, not by name.
    std::vector<std::unique_ptr<TypeInfo>> unnamed_;
};

Registry& registry();

template <class T, class Base, class F>
TypeInfo& Registry::add(std::string name, F&& reflect_fn) {
    const TypeInfo*& slot = type_slot<T>();
    // A type that already has a slot keeps its first name and entries; the new name and reflect
    // function are ignored. The const_cast is sound because make created the object as non-const.
    if (slot) return const_cast<TypeInfo&>(*slot);
    // The slot is filled before reflect_fn runs, so a type that registers itself again from within
    // its own reflect function returns early instead of recursing.
    TypeInfo& info = make(std::move(name), slot);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        // Copied once, at this moment: if Base has no slot yet, the base stays null and inherited
        // fields and operations are not found through T.
        info.base = type_slot<Base>();
    }
    // Abstract types and those without a default constructor get no create function, and neither
    // do Transform, Component and Behaviour. GameObject::add_component returns null for such
    // types.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  !std::is_same_v<T, Transform> && !std::is_same_v<T, Component> && !std::is_same_v<T, Behaviour>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info.is_instance = [](const Component& c) {
        if constexpr (std::is_same_v<T, Component>)
            return true;
        else
            return dynamic_cast<const T*>(&c) != nullptr;
    };
    info.moments = moment_mask_of<T>();
    TypeBuilder<T> b(info);
    reflect_fn(b);
    return info;
}

template <class T, class Base>
TypeInfo& Registry::add(std::string name) {
    return add<T, Base>(std::move(name), [](TypeBuilder<T>& b) {
        // A type without a reflect function is still registered and finds its base's entries. A
        // reflect inherited from a base takes that base's builder, so the test fails for it and
        // the base's entries are not added a second time.
        if constexpr (requires { T::reflect(b); }) T::reflect(b);
    });
}

// Calls a registered operation by name on every behaviour of `obj` that has
// one; returns how many received it.
int send_message(GameObject& obj, std::string_view op, const Value& arg = {});
// The same for `obj` and each of its ancestors.
int send_message_upwards(GameObject& obj, std::string_view op, const Value& arg = {});
// The same for `obj` and each of its active descendants.
int broadcast_message(GameObject& obj, std::string_view op, const Value& arg = {});

// Registers Component, Transform and Behaviour, which every other type
// derives from. Idempotent, like every registration: a module's register
// function calls the ones it builds on, and a program calls the ones of
// what it links (engine/engine_types.hpp for the engine's systems).
void register_core_types();

}  // namespace engine
