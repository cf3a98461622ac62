// Expressions of the console: a root (TYPE.STATIC, TYPE#N, a quoted scene
// path, time, scene) followed by .NAME members and [N] entries.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/sim/console.hpp"
#include "engine/anim/animator.hpp"
#include "engine/reflect/registry.hpp"

namespace sim {

using engine::Value;

namespace {

// The cast matters because std::isalnum is undefined for negative values, which a plain char holds
// for bytes above 127 where char is signed.
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Takes the longest run of name characters from pos and leaves pos on the first character after
// it. An empty result means no name stood there and pos has not moved; callers turn that into
// their own error. A leading digit is accepted.
std::string read_ident(const std::string& s, std::size_t& pos) {
    std::size_t b = pos;
    while (pos < s.size() && ident_char(s[pos])) ++pos;
    return s.substr(b, pos - b);
}

// Maps a value to the scene object it belongs to: a GameObject gives itself, a component gives its
// owner. Other kinds of value and a null reference give nullptr, since dynamic_cast of a null
// pointer is null.
engine::GameObject* object_of(const Value& v) {
    if (v.kind() != Value::Kind::Object) return nullptr;
    engine::Object* o = v.as_object();
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->game_object();
    return nullptr;
}

// Reads the field now and builds a setter that writes it later. The setter holds a Ref, tested on
// each write, because the component may be destroyed between evaluation and assignment. The
// FieldInfo is kept as a plain pointer, so it must outlive the Place. As with the other setters
// here, the returned text is the error and an empty string means success.
Place field_place(engine::Component& c, const engine::FieldInfo& f) {
    Place p;
    p.value = f.get(c);
    engine::Ref<engine::Component> ref(&c);
    const engine::FieldInfo* fp = &f;
    p.set = [ref, fp](const Value& v) -> std::string {
        if (!ref) return "the object is gone";
        return fp->set(*ref.get(), v);
    };
    return p;
}

// Engine properties every scene object has.
bool object_property(engine::GameObject& g, const std::string& name, Place& out) {
    engine::Ref<engine::GameObject> ref(&g);
    // Shared body of the vector properties: get runs at once for the value, set runs only on
    // assignment. The setter fetches the transform again through ref instead of keeping a
    // reference to it, so the check for a vanished object comes first. It returns true so that a
    // branch below can return its result directly.
    auto vec_prop = [&](auto get, auto set) {
        out.value = Value(get(g.transform()));
        out.set = [ref, set](const Value& v) -> std::string {
            if (!ref) return "the object is gone";
            engine::Vec3 x;
            if (!engine::ValueTraits<engine::Vec3>::from(v, x)) return "expected a vector (x, y, z)";
            set(ref->transform(), x);
            return {};
        };
        return true;
    };
    using T = engine::Transform;
    if (name == "active") {
        out.value = Value(g.active_self());
        out.set = [ref](const Value& v) -> std::string {
            if (!ref) return "the object is gone";
            if (v.kind() != Value::Kind::Bool) return "expected true or false";
            ref->set_active(v.as_bool());
            return {};
        };
        return true;
    }
    // No setter is installed here, nor for parent, child_count, transform and game_object below;
    // an empty set marks a place that can only be read.
    if (name == "active_in_hierarchy") {
        out.value = Value(g.active_in_hierarchy());
        return true;
    }
    if (name == "name") {
        out.value = Value(g.name());
        out.set = [ref](const Value& v) -> std::string {
            if (!ref) return "the object is gone";
            if (v.kind() != Value::Kind::String) return "expected a string";
            ref->set_name(v.as_string());
            return {};
        };
        return true;
    }
    if (name == "tag") {
        out.value = Value(g.tag());
        out.set = [ref](const Value& v) -> std::string {
            if (!ref) return "the object is gone";
            if (v.kind() != Value::Kind::String) return "expected a string";
            ref->set_tag(v.as_string());
            return {};
        };
        return true;
    }
    if (name == "layer") {
        out.value = Value(g.layer());
        out.set = [ref](const Value& v) -> std::string {
            if (!ref) return "the object is gone";
            if (v.kind() != Value::Kind::Int) return "expected an int";
            ref->set_layer(static_cast<int>(v.as_int()));
            return {};
        };
        return true;
    }
    if (name == "position")
        return vec_prop([](const T& t) { return t.position(); }, [](T& t, engine::Vec3 v) { t.set_position(v); });
    if (name == "local_position")
        return vec_prop([](const T& t) { return t.local_position(); }, [](T& t, engine::Vec3 v) { t.set_local_position(v); });
    if (name == "euler")
        return vec_prop([](const T& t) { return t.euler_angles(); }, [](T& t, engine::Vec3 v) { t.set_euler_angles(v); });
    if (name == "local_euler")
        return vec_prop([](const T& t) { return t.local_euler_angles(); },
                        [](T& t, engine::Vec3 v) { t.set_local_euler_angles(v); });
    if (name == "local_scale")
        return vec_prop([](const T& t) { return t.local_scale(); }, [](T& t, engine::Vec3 v) { t.set_local_scale(v); });
    if (name == "parent") {
        engine::Transform* p = g.transform().parent();
        // An object without a parent still succeeds, with a null reference as its value. The cast
        // gives both outcomes the one type Object*.
        out.value = Value(static_cast<engine::Object*>(p ? &p->game_object() : nullptr));
        return true;
    }
    if (name == "child_count") {
        out.value = Value(g.transform().child_count());
        return true;
    }
    if (name == "transform") {
        out.value = Value(static_cast<engine::Object*>(&g.transform()));
        return true;
    }
    if (name == "game_object") {
        out.value = Value(static_cast<engine::Object*>(&g));
        return true;
    }
    // False means only that the name is no built-in property. out is untouched by then, so
    // eval_member can go on to its other lookups.
    return false;
}

}  // namespace

// Consumes the root of the expression and leaves pos on the first character after it, where eval
// continues with members and entries. On failure err holds the message and the caller must not use
// out.
bool Console::eval_root(const std::string& expr, std::size_t& pos, Place& out, std::string& err) {
    if (pos < expr.size() && expr[pos] == '"') {
        // Everything up to the next quote belongs to the path, so dots and brackets may appear in
        // it, but a quote cannot. For "A/B".name the closing quote is at 4, the path is the 3
        // characters A/B, and pos becomes 5, on the dot.
        auto close = expr.find('"', pos + 1);
        if (close == std::string::npos) {
            err = "unterminated path in " + expr;
            return false;
        }
        std::string path = expr.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        engine::GameObject* g = world_->find_path(path);
        if (!g) {
            err = "no object at \"" + path + "\"";
            return false;
        }
        out.value = Value(static_cast<engine::Object*>(g));
        return true;
    }
    std::string root = read_ident(expr, pos);
    if (root.empty()) {
        err = "\"" + expr + "\" is not an expression";
        return false;
    }
    // time, scene and count are special only when a dot follows. Otherwise the word falls through
    // to the type lookup below like any other name.
    if (root == "time" && pos < expr.size() && expr[pos] == '.') {
        ++pos;
        std::string what = read_ident(expr, pos);
        if (what == "scale") {
            out.value = Value(world_->time().scale);
            // The setter captures this, so a Place for time.scale must not outlive the Console.
            out.set = [this](const Value& v) -> std::string {
                if (!v.is_number()) return "expected a number";
                world_->set_time_scale(v.as_number());
                return {};
            };
            return true;
        }
        if (what == "now") {
            out.value = Value(world_->time().now);
            return true;
        }
        if (what == "real_now") {
            out.value = Value(world_->time().real_now);
            return true;
        }
        if (what == "frame") {
            out.value = Value(static_cast<std::int64_t>(world_->time().frame));
            return true;
        }
        err = "time has no \"" + what + "\" (scale, now, real_now, frame)";
        return false;
    }
    if (root == "scene" && pos < expr.size() && expr[pos] == '.') {
        ++pos;
        std::string what = read_ident(expr, pos);
        const std::string& active = world_->active_scene();
        if (what == "name") {
            out.value = Value(active);
            return true;
        }
        if (what == "index") {
            // The build list's position of the active scene; -1 for a scene
            // loaded by name that is not in the list (or none yet).
            std::int64_t index = -1;
            // An empty name from scene_at marks the end of the list, so no length is needed. If a
            // scene is listed twice, the first position is reported.
            if (const engine::SceneSource* src = world_->scene_source(); src && !active.empty())
                for (int i = 0; !src->scene_at(i).empty(); ++i)
                    if (src->scene_at(i) == active) {
                        index = i;
                        break;
                    }
            out.value = Value(index);
            return true;
        }
        err = "scene has no \"" + what + "\" (name, index)";
        return false;
    }
    if (root == "count" && pos < expr.size() && expr[pos] == '.') {
        // What `expect-count` counts, as a number a wait or a range check can use.
        ++pos;
        std::string what = read_ident(expr, pos);
        const engine::TypeInfo* counted = engine::registry().find(what);
        if (!counted) {
            err = "unknown behaviour \"" + what + "\" in " + expr;
            return false;
        }
        // This passes false where TYPE#N below passes true, so the number given here need not
        // match the range of N there.
        out.value = Value(static_cast<std::int64_t>(world_->find_objects_of_type(*counted, false).size()));
        return true;
    }
    const engine::TypeInfo* type = engine::registry().find(root);
    if (!type) {
        err = "unknown behaviour \"" + root + "\"";
        return false;
    }
    if (pos < expr.size() && expr[pos] == '#') {
        ++pos;
        std::size_t b = pos;
        while (pos < expr.size() && std::isdigit(static_cast<unsigned char>(expr[pos]))) ++pos;
        // Without this check, TYPE# with nothing after it would reach from_chars with an empty
        // range and be reported as a bad index instead of a missing number.
        if (b == pos) {
            err = root + "#: expected a number";
            return false;
        }
        // More digits than a size holds name no live object either; stoul would throw past the script error.
        std::size_t n = 0;
        if (std::from_chars(expr.data() + b, expr.data() + pos, n).ec != std::errc()) {
            err = root + "#" + expr.substr(b, pos - b) + ": no such index";
            return false;
        }
        auto all = world_->find_objects_of_type(*type, true);
        // Sorting by instance id makes N independent of the order the world returns. With ids 12,
        // 7 and 30, #0 is 7, #1 is 12 and #2 is 30. N is a position and not an identity: once 7 is
        // gone, #0 is 12.
        std::sort(all.begin(), all.end(), [](auto* a, auto* c) { return a->instance_id() < c->instance_id(); });
        // Also covers a type with no instances: #0 then fails with "there are 0 live".
        if (n >= all.size()) {
            err = root + "#" + std::to_string(n) + ": there " + (all.size() == 1 ? "is " : "are ") +
                  std::to_string(all.size()) + " live";
            return false;
        }
        out.value = Value(static_cast<engine::Object*>(all[n]));
        return true;
    }
    if (pos < expr.size() && expr[pos] == '.') {
        ++pos;
        std::string st = read_ident(expr, pos);
        const engine::StaticInfo* s = type->static_ref(st);
        if (!s) {
            err = root + " has no static \"" + st + "\"";
            return false;
        }
        out.value = s->get();
        // Keeps a plain pointer to the static's registry entry, which therefore has to outlive the
        // Place.
        out.set = [s](const Value& v) -> std::string {
            s->set(v);
            return {};
        };
        return true;
    }
    err = root + ": expected .STATIC or #N after a behaviour name";
    return false;
}

// Resolves one .NAME step on cur. For objects the first match wins, in this order: a field of the
// component itself, a built-in object property, a component type name, then a field of some
// component on the object. cur and out must be different Places, because out is cleared while v
// still refers into cur.
bool Console::eval_member(Place& cur, const std::string& name, Place& out, std::string& err) {
    const Value& v = cur.value;
    out = Place{};
    if (v.kind() == Value::Kind::Object) {
        engine::Object* o = v.as_object();
        // Lookups that find nothing, such as the parent of a root object or a component the object
        // lacks, yield null without an error. The error comes here, when a further member is asked
        // of that null.
        if (!o) {
            err = "." + name + " of an absent reference (null)";
            return false;
        }
        // The component's own fields come before the object properties, so a component field
        // called name or active hides the property of that name. Names it does not have are then
        // looked up on its game object.
        if (auto* c = dynamic_cast<engine::Component*>(o)) {
            if (c->type())
                if (const auto* f = c->type()->field(name)) {
                    out = field_place(*c, *f);
                    return true;
                }
        }
        engine::GameObject* g = object_of(v);
        if (object_property(*g, name, out)) return true;
        if (const engine::TypeInfo* t = engine::registry().find(name)) {
            engine::Component* comp = g->get_component(*t);
            // A known type that is missing from the object still counts as success, with a null
            // reference as the value, so an expression can ask whether the component is there.
            out.value = Value(static_cast<engine::Object*>(comp));
            return true;
        }
        // A property the object itself lacks reads the component that has it
        // (text of its Text, interactable of its Button).
        for (auto& comp : g->components()) {
            // Destroyed components can still be in the list and must be passed over. Among the
            // rest, the first one with the field wins, so component order decides when two share a
            // field name.
            if (comp->is_destroyed() || !comp->type()) continue;
            if (const auto* f = comp->type()->field(name)) {
                out = field_place(*comp, *f);
                return true;
            }
        }
        err = g->path() + " has no \"" + name + "\"";
        return false;
    }
    if (v.kind() == Value::Kind::List && (name == "length" || name == "count")) {
        out.value = Value(static_cast<std::int64_t>(v.as_list().size()));
        return true;
    }
    if (v.kind() == Value::Kind::Vec3 && (name == "x" || name == "y" || name == "z")) {
        engine::Vec3 x = v.as_vec3();
        float c = name == "x" ? x.x : name == "y" ? x.y : x.z;
        out.value = Value(c);
        // An axis can be written only if the whole vector can. The setter replaces one axis in the
        // vector read at evaluation and hands the result to the parent's setter: with position (1,
        // 2, 3), assigning 5 to .y writes (1, 5, 3). The other two axes are the values from
        // evaluation time, not from the moment of the write.
        if (cur.set) {
            auto parent_set = cur.set;
            out.set = [parent_set, x, name](const Value& nv) -> std::string {
                if (!nv.is_number()) return "expected a number";
                engine::Vec3 y = x;
                float f = static_cast<float>(nv.as_number());
                (name == "x" ? y.x : name == "y" ? y.y : y.z) = f;
                return parent_set(Value(y));
            };
        }
        return true;
    }
    err = "." + name + " of " + v.to_text() + " (a " + engine::to_string(v.kind()) + ")";
    return false;
}

// Walks the expression from left to right, with cur holding the place reached so far. For
// TYPE#0.position.x, eval_root takes TYPE#0, then two eval_member calls follow, the second
// wrapping the setter made by the first. out is assigned only once the whole text has been
// consumed, so a failed evaluation leaves it as it was.
bool Console::eval(const std::string& expr, Place& out, std::string& err) {
    std::size_t pos = 0;
    Place cur;
    if (!eval_root(expr, pos, cur, err)) return false;
    while (pos < expr.size()) {
        char c = expr[pos];
        if (c == '.') {
            ++pos;
            std::string name = read_ident(expr, pos);
            if (name.empty()) {
                err = "expected a name after '.' in " + expr;
                return false;
            }
            Place next;
            // Only params followed by a dot is special; a bare .params goes to eval_member like
            // any other name.
            if (name == "params" && pos < expr.size() && expr[pos] == '.') {
                // params.NAME: a parameter of the animator on that object.
                ++pos;
                std::string pname = read_ident(expr, pos);
                engine::GameObject* g = object_of(cur.value);
                // The value may be the animator itself, its game object, or another component of
                // that object. The direct cast is tried first, so an expression that names one
                // animator gets that one and not whichever get_component finds.
                engine::Animator* anim = dynamic_cast<engine::Animator*>(
                    cur.value.kind() == Value::Kind::Object ? cur.value.as_object() : nullptr);
                if (!anim && g) anim = g->get_component<engine::Animator>();
                if (!anim) {
                    err = "params." + pname + ": no Animator there";
                    return false;
                }
                if (!anim->has_param(pname)) {
                    err = "the animator has no parameter \"" + pname + "\"";
                    return false;
                }
                next.value = anim->param(pname);
                engine::Ref<engine::Animator> ref(anim);
                // set_param answers with a bool, so a refusal is turned into error text here to
                // keep the rule that an empty string means success.
                next.set = [ref, pname](const Value& v) -> std::string {
                    if (!ref) return "the animator is gone";
                    return ref->set_param(pname, v) ? std::string() : "cannot hold " + v.to_text();
                };
            } else if (!eval_member(cur, name, next, err)) {
                return false;
            }
            cur = std::move(next);
        } else if (c == '[') {
            // The first ']' closes the entry, so an index is a plain number and cannot contain
            // another indexed expression.
            auto close = expr.find(']', pos);
            if (close == std::string::npos) {
                err = "missing ']' in " + expr;
                return false;
            }
            std::string idx = expr.substr(pos + 1, close - pos - 1);
            pos = close + 1;
            char* end = nullptr;
            long n = std::strtol(idx.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "2x" leaves end on the x and
            // is refused. Empty text needs its own test, because there end already points at the
            // terminator. A number too large for long is clamped, and the range check below
            // rejects it.
            if (idx.empty() || *end) {
                err = "[" + idx + "] is not an index";
                return false;
            }
            if (cur.value.kind() != Value::Kind::List) {
                err = "[" + idx + "] of " + cur.value.to_text() + ", which is not an array";
                return false;
            }
            const auto& list = cur.value.as_list();
            // The negative test must come before the cast, which would turn -1 into a huge
            // unsigned number. An empty list refuses every index.
            if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
                err = "[" + idx + "] is past the end (" + std::to_string(list.size()) + " entries)";
                return false;
            }
            // list refers into cur.value, so the entry is copied into a separate Place before cur
            // is replaced.
            Place next;
            next.value = list[static_cast<std::size_t>(n)];
            // Writing an entry means writing the whole list back through the parent's setter. With
            // entries 4, 5, 6, assigning 9 to [1] passes 4, 9, 6. The lambda is mutable because it
            // edits its own captured list. Setters nest: for LIST[1].x the axis setter calls this
            // one, which calls the list's own.
            if (cur.set) {
                auto parent_set = cur.set;
                Value whole = cur.value;
                next.set = [parent_set, whole, n](const Value& nv) mutable -> std::string {
                    whole.as_list()[static_cast<std::size_t>(n)] = nv;
                    return parent_set(whole);
                };
            }
            cur = std::move(next);
        } else {
            err = "unexpected '" + std::string(1, c) + "' in " + expr;
            return false;
        }
    }
    out = std::move(cur);
    return true;
}

}  // namespace sim
