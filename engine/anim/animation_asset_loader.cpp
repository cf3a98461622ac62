/*
 * Turns the JSON text of one animation asset into an AnimationClip or an AnimatorController,
 * chosen by whether the root object has "length" or "layers". A Reader walks the document top
 * down; a step that meets a problem records a message and returns false or null, and its callers
 * return at once, so an asset comes out only when the whole file was valid. Order matters: a
 * clip's length bounds its event and key times, parameters precede the conditions that test them,
 * and state names precede the transitions that point at them.
 */
#include "engine/anim/animation_asset_loader.hpp"

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/data/text_file.hpp"

namespace engine {

namespace {

using json = nlohmann::json;

// Walks the JSON keeping the path of the field being read, so every error
// says which file and which field ("layers[0].states[2].clip.length").
class Reader {
public:
    Reader(std::string name, std::string file, const AnimationAssetLookup& lookup)
        : name_(std::move(name)), file_(std::move(file)), lookup_(lookup) {}

    [[nodiscard]] const std::string& error() const { return error_; }

    // Returns false in every case, so a check can end with "return fail(...)". Only the first
    // message is kept, which leaves the most precise one in place while callers unwind. An empty
    // path stands for the root and adds nothing after the file name.
    bool fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + (path.empty() ? what : path + ": " + what);
        return false;
    }

    // Unknown fields are errors: a misspelt "exit_tme" must not pass silently.
    bool only(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
        // Each object is passed through here before its fields are read, so the getters below can
        // take j to be an object.
        if (!j.is_object()) return fail(path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return fail(join(path, it.key()), "unknown field");
        }
        return true;
    }

    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string at(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

    // Leaves out untouched when an optional field is absent, so the value the caller put there
    // beforehand serves as the default. Both limits are inclusive. A max left at 1e30 is worded as
    // no upper limit: "must be at least 0" rather than "must be from 0 to 1".
    bool number(const json& j, const std::string& path, const char* key, double& out, bool required, double min,
                double max = 1e30) {
        auto it = j.find(key);
        if (it == j.end()) return !required || fail(join(path, key), "missing");
        if (!it->is_number()) return fail(join(path, key), "expected a number");
        double v = it->get<double>();
        if (v < min || v > max) {
            std::ostringstream s;
            s << "must be";
            if (max < 1e30)
                s << " from " << min << " to " << max;
            else
                s << " at least " << min;
            return fail(join(path, key), s.str());
        }
        out = v;
        return true;
    }

    bool boolean(const json& j, const std::string& path, const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return fail(join(path, key), "expected true or false");
        out = it->get<bool>();
        return true;
    }

    bool text(const json& j, const std::string& path, const char* key, std::string& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) return !required || fail(join(path, key), "missing");
        // An empty string is refused like a wrong type, so if out began empty and still is after a
        // successful call, the field was absent. layer() relies on this for "default".
        if (!it->is_string() || it->get<std::string>().empty()) return fail(join(path, key), "expected a name");
        out = it->get<std::string>();
        return true;
    }

    bool array(const json& j, const std::string& path, const char* key, const json*& out, bool required) {
        auto it = j.find(key);
        // Cleared before any check, because callers reuse one pointer for several lists. In
        // clip(), a file with events but no "curves" would otherwise read the events again as
        // curves. The pointer set below refers into the parsed document and is valid only as long
        // as that lives.
        out = nullptr;
        if (it == j.end()) return !required || fail(join(path, key), "missing");
        if (!it->is_array()) return fail(join(path, key), "expected an array");
        out = &*it;
        return true;
    }

    // Serves both a whole clip file and an object written inside a state; clip_name is then the
    // asset name or the state name.
    std::shared_ptr<const AnimationClip> clip(const json& j, const std::string& path, const std::string& clip_name) {
        if (!only(j, path, {"length", "loop", "events", "curves"})) return nullptr;
        double length = 0;
        bool loop = false;
        if (!number(j, path, "length", length, true, 1e-6)) return nullptr;
        if (!boolean(j, path, "loop", loop)) return nullptr;

        std::vector<ClipEvent> events;
        const json* list = nullptr;
        if (!array(j, path, "events", list, false)) return nullptr;
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            const json& e = (*list)[i];
            std::string p = at(join(path, "events"), i);
            if (!only(e, p, {"time", "op", "arg"})) return nullptr;
            ClipEvent ev;
            // The end of the clip counts as inside: with length 2, an event at 2 passes and one at
            // 2.1 is an error. Event order, unlike key order, is not checked here.
            if (!number(e, p, "time", ev.time, true, 0, length)) return nullptr;
            if (!text(e, p, "op", ev.op, true)) return nullptr;
            if (auto a = e.find("arg"); a != e.end()) {
                // is_number() is also true for integers, so the integer test has to come first: 3
                // is kept as a 64-bit integer, 3.0 becomes a double. Null, arrays and objects are
                // refused; without "arg" the event keeps its default value.
                if (a->is_boolean())
                    ev.arg = Value(a->get<bool>());
                else if (a->is_number_integer())
                    ev.arg = Value(a->get<std::int64_t>());
                else if (a->is_number())
                    ev.arg = Value(a->get<double>());
                else if (a->is_string())
                    ev.arg = Value(a->get<std::string>());
                else {
                    fail(join(p, "arg"), "expected a number, text or true/false");
                    return nullptr;
                }
            }
            events.push_back(std::move(ev));
        }

        std::vector<ClipCurve> curves;
        if (!array(j, path, "curves", list, false)) return nullptr;
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            const json& c = (*list)[i];
            std::string p = at(join(path, "curves"), i);
            if (!only(c, p, {"path", "property", "keys"})) return nullptr;
            ClipCurve curve;
            if (auto it = c.find("path"); it != c.end()) {
                if (!it->is_string()) {
                    fail(join(p, "path"), "expected a child path such as \"Arm/Hand\"");
                    return nullptr;
                }
                curve.path = it->get<std::string>();
            }
            std::string prop;
            if (!text(c, p, "property", prop, true)) return nullptr;
            if (prop == "position")
                curve.property = CurveProperty::Position;
            else if (prop == "rotation")
                curve.property = CurveProperty::Rotation;
            else if (prop == "scale")
                curve.property = CurveProperty::Scale;
            else {
                fail(join(p, "property"), "expected \"position\", \"rotation\" or \"scale\", got \"" + prop + "\"");
                return nullptr;
            }
            const json* keys = nullptr;
            if (!array(c, p, "keys", keys, true)) return nullptr;
            if (keys->empty()) {
                fail(join(p, "keys"), "needs at least one key");
                return nullptr;
            }
            for (std::size_t k = 0; k < keys->size(); ++k) {
                const json& key = (*keys)[k];
                std::string kp = at(join(p, "keys"), k);
                if (!only(key, kp, {"time", "value"})) return nullptr;
                CurveKey ck;
                if (!number(key, kp, "time", ck.time, true, 0, length)) return nullptr;
                // Equal times pass, so keys at 0, 0.5, 0.5 are accepted and 0.5, 0.4 is not. The
                // first key has no predecessor, hence the empty() test before back().
                if (!curve.keys.empty() && ck.time < curve.keys.back().time) {
                    fail(join(kp, "time"), "keys must be in time order");
                    return nullptr;
                }
                auto v = key.find("value");
                if (v == key.end()) {
                    fail(join(kp, "value"), "missing");
                    return nullptr;
                }
                // The array and size tests must come first: indexing a const json array past its
                // end is undefined, and || stops before that happens.
                if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
                    !(*v)[2].is_number()) {
                    fail(join(kp, "value"), "expected [x, y, z]");
                    return nullptr;
                }
                ck.value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
                curve.keys.push_back(ck);
            }
            curves.push_back(std::move(curve));
        }
        return std::make_shared<AnimationClip>(clip_name, length, loop, std::move(events), std::move(curves));
    }

    std::shared_ptr<const AnimatorController> controller(const json& j) {
        if (!only(j, "", {"parameters", "layers"})) return nullptr;
        std::vector<AnimatorParam> params;
        const json* list = nullptr;
        if (!array(j, "", "parameters", list, false)) return nullptr;
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            if (!parameter((*list)[i], at("parameters", i), params)) return nullptr;
        }
        // The controller is assembled here so conditions can look parameters up.
        AnimatorController probe(name_, params, {});
        if (!array(j, "", "layers", list, true)) return nullptr;
        if (list->empty()) {
            fail("layers", "needs at least one layer");
            return nullptr;
        }
        std::vector<AnimatorLayer> layers;
        for (std::size_t i = 0; i < list->size(); ++i) {
            AnimatorLayer layer;
            // this-> is needed because the local variable hides the method of the same name.
            if (!this->layer((*list)[i], at("layers", i), i, probe, layer)) return nullptr;
            // Compared after default names are filled in, so a first layer called "Layer 1"
            // collides with an unnamed second one, which has index 1 and gets the same name.
            for (auto& other : layers)
                if (other.name == layer.name) {
                    fail(at("layers", i) + ".name", "a second layer named \"" + layer.name + "\"");
                    return nullptr;
                }
            layers.push_back(std::move(layer));
        }
        // probe was built from the same parameters in the same order, so the indices stored in the
        // conditions also fit the finished controller.
        return std::make_shared<AnimatorController>(name_, std::move(params), std::move(layers));
    }

private:
    bool parameter(const json& j, const std::string& p, std::vector<AnimatorParam>& params) {
        if (!only(j, p, {"name", "type", "default"})) return false;
        AnimatorParam param;
        if (!text(j, p, "name", param.name, true)) return false;
        for (auto& other : params)
            if (other.name == param.name) return fail(join(p, "name"), "a second parameter named \"" + param.name + "\"");
        std::string type;
        if (!text(j, p, "type", type, true)) return false;
        if (type == "bool")
            param.type = ParamType::Bool;
        else if (type == "trigger")
            param.type = ParamType::Trigger;
        else if (type == "int")
            param.type = ParamType::Int;
        else if (type == "float")
            param.type = ParamType::Float;
        else
            return fail(join(p, "type"), "expected \"bool\", \"trigger\", \"int\" or \"float\", got \"" + type + "\"");
        if (auto d = j.find("default"); d != j.end()) {
            switch (param.type) {
                case ParamType::Bool:
                    if (!d->is_boolean()) return fail(join(p, "default"), "expected true or false");
                    param.default_value = d->get<bool>() ? 1 : 0;
                    break;
                case ParamType::Trigger: return fail(join(p, "default"), "a trigger has no default (it starts unset)");
                case ParamType::Int:
                    // A number written as 3.0 is parsed as floating point and fails here, while a
                    // float parameter takes both 3 and 3.0.
                    if (!d->is_number_integer()) return fail(join(p, "default"), "expected a whole number");
                    param.default_value = static_cast<double>(d->get<std::int64_t>());
                    break;
                case ParamType::Float:
                    if (!d->is_number()) return fail(join(p, "default"), "expected a number");
                    param.default_value = d->get<double>();
                    break;
            }
        }
        params.push_back(std::move(param));
        return true;
    }

    // Fills out in two passes over the states: the first collects names, the second reads speeds,
    // clips and transitions. On failure out is left partly filled, and controller() drops it.
    bool layer(const json& j, const std::string& p, std::size_t index, const AnimatorController& ctl, AnimatorLayer& out) {
        if (!only(j, p, {"name", "weight", "default", "ik_pass", "states", "any_state"})) return false;
        // Set before the read, which leaves it alone if there is no "name": the first layer
        // becomes "Base", the third "Layer 2".
        out.name = index == 0 ? "Base" : "Layer " + std::to_string(index);
        if (!text(j, p, "name", out.name, false)) return false;
        double w = 1;
        if (!number(j, p, "weight", w, false, 0, 1)) return false;
        out.weight = static_cast<float>(w);
        if (!boolean(j, p, "ik_pass", out.ik_pass)) return false;
        const json* states = nullptr;
        if (!array(j, p, "states", states, true)) return false;
        if (states->empty()) return fail(join(p, "states"), "needs at least one state");
        // Names first, so transitions may point forward.
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            std::string sp = at(join(p, "states"), i);
            // The second loop reads the same objects and relies on this check without repeating
            // it.
            if (!only(s, sp, {"name", "clip", "speed", "transitions"})) return false;
            AnimatorState st;
            if (!text(s, sp, "name", st.name, true)) return false;
            if (out.state_index(st.name) >= 0)
                return fail(join(sp, "name"), "a second state named \"" + st.name + "\" in layer \"" + out.name + "\"");
            out.states.push_back(std::move(st));
        }
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            std::string sp = at(join(p, "states"), i);
            // The first loop pushed exactly one state per entry, so i matches in both arrays.
            // Nothing is added to out.states from here on; growing it could invalidate this
            // reference.
            AnimatorState& st = out.states[i];
            if (!number(s, sp, "speed", st.speed, false, 0)) return false;
            if (!state_clip(s, sp, st)) return false;
            const json* list = nullptr;
            if (!array(s, sp, "transitions", list, false)) return false;
            for (std::size_t t = 0; list && t < list->size(); ++t) {
                Transition tr;
                if (!transition((*list)[t], at(join(sp, "transitions"), t), out, ctl, false, tr)) return false;
                st.transitions.push_back(std::move(tr));
            }
        }
        const json* any = nullptr;
        if (!array(j, p, "any_state", any, false)) return false;
        for (std::size_t t = 0; any && t < any->size(); ++t) {
            Transition tr;
            if (!transition((*any)[t], at(join(p, "any_state"), t), out, ctl, true, tr)) return false;
            out.any_state.push_back(std::move(tr));
        }
        std::string def;
        if (!text(j, p, "default", def, false)) return false;
        // Empty can only mean absent here, and then default_state keeps its initial value.
        if (!def.empty()) {
            out.default_state = out.state_index(def);
            if (out.default_state < 0) return fail(join(p, "default"), "no state \"" + def + "\" in layer \"" + out.name + "\"");
        }
        return true;
    }

    // Gives st a clip on every success, whichever form the field takes: absent or null yields an
    // empty one-second clip, an object is parsed in place, and a string is looked up as another
    // asset. A looked-up clip is held by shared pointer, so the state keeps it alive.
    bool state_clip(const json& s, const std::string& sp, AnimatorState& st) {
        auto c = s.find("clip");
        std::string cp = join(sp, "clip");
        if (c == s.end() || c->is_null()) {
            // An empty state still has a length, so exit times work on it.
            st.clip = std::make_shared<AnimationClip>(st.name, 1.0, false);
            return true;
        }
        if (c->is_object()) {
            st.clip = clip(*c, cp, st.name);
            return st.clip != nullptr;
        }
        if (!c->is_string()) return fail(cp, "expected a clip name or a clip object");
        std::string ref = c->get<std::string>();
        // Stops a file from asking the lookup for the very asset that is being read.
        if (ref == name_) return fail(cp, "\"" + ref + "\" is this controller, not a clip");
        if (!lookup_) return fail(cp, "clip \"" + ref + "\" cannot be looked up here");
        std::string err;
        auto asset = lookup_(ref, err);
        if (!asset) return fail(cp, err.empty() ? "no clip \"" + ref + "\"" : err);
        // Clips and controllers come through the same lookup as plain assets, so the type is known
        // only after this cast.
        st.clip = std::dynamic_pointer_cast<const AnimationClip>(asset);
        if (!st.clip) return fail(cp, "\"" + ref + "\" is a controller, not a clip");
        return true;
    }

    // Reads one entry of a state's "transitions" or of a layer's "any_state"; the flag decides
    // which fields are allowed. layer must already hold all its state names, or a valid target
    // would be reported as unknown.
    bool transition(const json& j, const std::string& p, const AnimatorLayer& layer, const AnimatorController& ctl,
                    bool any_state, Transition& out) {
        if (any_state) {
            if (!only(j, p, {"to", "conditions", "duration", "offset", "to_self"})) return false;
        } else if (!only(j, p, {"to", "conditions", "exit_time", "duration", "offset"})) {
            return false;
        }
        std::string to;
        if (!text(j, p, "to", to, true)) return false;
        out.to = layer.state_index(to);
        if (out.to < 0) return fail(join(p, "to"), "no state \"" + to + "\" in layer \"" + layer.name + "\"");
        // A separate flag is needed because 0 is itself a valid exit time. Values above 1 are
        // accepted too, such as 2.5.
        if (j.contains("exit_time")) {
            out.has_exit_time = true;
            if (!number(j, p, "exit_time", out.exit_time, true, 0)) return false;
        }
        if (!number(j, p, "duration", out.duration, false, 0)) return false;
        if (!number(j, p, "offset", out.offset, false, 0, 1)) return false;
        if (!boolean(j, p, "to_self", out.to_self)) return false;
        const json* list = nullptr;
        if (!array(j, p, "conditions", list, false)) return false;
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            Condition c;
            if (!condition((*list)[i], at(join(p, "conditions"), i), ctl, c)) return false;
            out.conditions.push_back(c);
        }
        // An exit time alone is enough for an ordinary transition. Any-state entries cannot have
        // one, so for them conditions are compulsory.
        if (out.conditions.empty() && !out.has_exit_time)
            return fail(p, any_state ? "an any-state transition needs conditions"
                                     : "a transition needs conditions or an exit_time");
        return true;
    }

    bool condition(const json& j, const std::string& p, const AnimatorController& ctl, Condition& out) {
        if (!only(j, p, {"param", "is", "greater", "less", "equals", "not_equals"})) return false;
        std::string name;
        if (!text(j, p, "param", name, true)) return false;
        out.param = ctl.param_index(name);
        if (out.param < 0) return fail(join(p, "param"), "no parameter \"" + name + "\"");
        const AnimatorParam& param = ctl.params()[static_cast<std::size_t>(out.param)];
        out.type = param.type;
        static const std::pair<const char*, ConditionMode> comparisons[] = {{"greater", ConditionMode::Greater},
                                                                            {"less", ConditionMode::Less},
                                                                            {"equals", ConditionMode::Equals},
                                                                            {"not_equals", ConditionMode::NotEquals}};
        int given = j.contains("is") ? 1 : 0;
        // Counts the tests present: "greater": 1 together with "less": 5 gives 2 and is refused,
        // rather than one of them being silently ignored.
        for (auto& [key, mode] : comparisons) given += j.contains(key) ? 1 : 0;
        if (given > 1) return fail(p, "give one test: \"is\", \"greater\", \"less\", \"equals\" or \"not_equals\"");
        std::string what = "\"" + name + "\" is a " + to_string(param.type) + ": ";
        switch (param.type) {
            case ParamType::Trigger:
                if (given) return fail(p, what + "a trigger condition has no test");
                out.mode = ConditionMode::IfTrue;
                return true;
            case ParamType::Bool: {
                auto is = j.find("is");
                if (is == j.end() || !is->is_boolean()) return fail(join(p, "is"), what + "expected \"is\": true or false");
                out.mode = is->get<bool>() ? ConditionMode::IfTrue : ConditionMode::IfFalse;
                return true;
            }
            case ParamType::Int:
            case ParamType::Float:
                // At most one of these keys exists after the count above, so the order of
                // comparisons does not affect the result. An "is" on a number matches none of them
                // and reaches the message after the loop.
                for (auto& [key, mode] : comparisons) {
                    auto it = j.find(key);
                    if (it == j.end()) continue;
                    if (!it->is_number()) return fail(join(p, key), "expected a number");
                    out.mode = mode;
                    out.threshold = it->get<double>();
                    return true;
                }
                return fail(p, what + "expected \"greater\", \"less\", \"equals\" or \"not_equals\"");
        }
        return false;
    }

    std::string name_;
    std::string file_;
    // Held by reference, so the lookup passed to the constructor must outlive the Reader.
    const AnimationAssetLookup& lookup_;
    std::string error_;
};

}  // namespace

// error is written only on failure and otherwise left as the caller had it. name becomes the
// asset's name; file is used just for messages.
std::shared_ptr<const Asset> parse_animation_asset(const std::string& name, const std::string& file,
                                                   const std::string& text, const AnimationAssetLookup& lookup,
                                                   std::string& error) {
    json j;
    // Parsing is the one step guarded against exceptions; the Reader tests a value's type before
    // each get, so a wrong type becomes a message rather than a throw.
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = file + ": malformed JSON (" + e.what() + ")";
        return nullptr;
    }
    Reader r(name, file, lookup);
    std::shared_ptr<const Asset> out;
    if (!j.is_object()) {
        r.fail("", "expected an object");
    } else if (j.contains("layers")) {
        // A file with both keys lands here, and only() then reports "length" as an unknown field.
        out = r.controller(j);
    } else if (j.contains("length")) {
        out = r.clip(j, "", name);
    } else {
        r.fail("", "expected a controller (with \"layers\") or a clip (with \"length\")");
    }
    if (!out) error = r.error();
    return out;
}

// Reads the file and leaves the rest to parse_animation_asset, whose messages begin with the path
// given here as text.
std::shared_ptr<const Asset> load_animation_asset(const std::string& name, const std::filesystem::path& file,
                                                  const AnimationAssetLookup& lookup, std::string& error) {
    std::string text;
    if (!read_text_file(file, text, error)) return nullptr;
    return parse_animation_asset(name, file.string(), text, lookup, error);
}

}  // namespace engine
