// The console's commands that drive the game and its clock, and read or
// write its state directly (test set-up and inspection).
#include <cmath>
#include <cstdlib>

#include "app/sim/commands.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"

namespace sim {

using engine::Value;

namespace {

// Null covers three cases alike: a value of another kind, an absent object and an object that is
// not a component. Callers that need to tell them apart must look at the kind.
engine::Component* as_component(const Value& v) {
    if (v.kind() != Value::Kind::Object) return nullptr;
    return dynamic_cast<engine::Component*>(v.as_object());
}

// A component stands for the game object that carries it, so expressions naming either one work
// for dump. An absent object fails both casts and gives null.
engine::GameObject* as_object(const Value& v) {
    if (v.kind() != Value::Kind::Object) return nullptr;
    engine::Object* o = v.as_object();
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->game_object();
    return nullptr;
}

}  // namespace

// Takes a scene name, or # and a build index. The load error is read only after one frame has been
// stepped, so a failure that shows up in that frame is reported too.
void cmd_load(Console& con, const Line& line) {
    engine::World& world = con.world();
    std::string target = unquote(line.words[1]);
    if (!target.empty() && target[0] == '#') {
        char* end = nullptr;
        long idx = std::strtol(target.c_str() + 1, &end, 10);
        // "#2x" leaves end on the x. A lone "#" leaves end on the terminator as if it had been
        // read, so the size test is what refuses it.
        if (*end || target.size() < 2) Console::fail("load: \"" + target + "\" is not a build index");
        // Asked before loading, so an index without a scene is a script error and no load is
        // started for it.
        if (world.scene_source()->scene_at(static_cast<int>(idx)).empty())
            Console::fail("load: no scene at build index " + std::to_string(idx));
        world.load_scene(static_cast<int>(idx));
    } else {
        world.load_scene(target);
    }
    con.step_frames(1);
    if (!world.last_load_error().empty()) Console::fail("load: " + world.last_load_error());
}

void cmd_frames(Console& con, const Line& line) {
    const std::string& n_text = line.words[1];
    char* end = nullptr;
    long n = std::strtol(n_text.c_str(), &end, 10);
    if (*end || n < 0) Console::fail("frames: \"" + n_text + "\" is not a number of frames");
    con.step_frames(n);
}

void cmd_run(Console& con, const Line& line) {
    const std::string& s_text = line.words[1];
    char* end = nullptr;
    double s = std::strtod(s_text.c_str(), &end);
    // strtod also reads "inf" and "nan", and nan is not below 0, so isfinite must stop both before
    // they are turned into a number of frames.
    if (*end || s < 0 || !std::isfinite(s)) Console::fail("run: \"" + s_text + "\" is not a number of seconds");
    con.step_frames(con.frames_for(s));
}

// Runs the first match: a component is tried alone, a game object through its components in order.
// Within one component an operation goes before a sequence of the same name.
void cmd_call(Console& con, const Line& line) {
    const auto& t = line.words;
    Place p = con.place(t[1]);
    const std::string& op = t[2];
    // Without a fourth word arg stays an empty Value, which the argument checks below recognise
    // with is_none.
    Value arg = t.size() == 4 ? con.literal_or_expr(t[3]) : Value();
    std::vector<engine::Component*> candidates;
    if (auto* c = as_component(p.value)) {
        candidates.push_back(c);
    } else if (auto* g = as_object(p.value)) {
        // Borrowed pointers; the game object keeps ownership of its components.
        for (auto& c : g->components()) candidates.push_back(c.get());
    } else {
        Console::fail(t[1] + " is " + (p.value.kind() == Value::Kind::Object ? "absent" : "not a behaviour"));
    }
    for (auto* c : candidates) {
        if (!c->type()) continue;
        if (const auto* info = c->type()->op(op)) {
            // A wrong argument stops the command at the first component that has the operation;
            // later components are not tried.
            if (info->arg == Value::Kind::None && !arg.is_none()) Console::fail(op + " takes no argument");
            if (info->arg != Value::Kind::None && arg.is_none()) Console::fail(op + " needs an argument");
            // Nothing is read from the candidates after this call, so the operation may change the
            // object's components without upsetting the loop.
            info->call(*c, arg);
            return;
        }
        if (c->type()->sequence(op)) {
            // A sequence can be started only on a Behaviour; for another component the search
            // moves on to the next candidate.
            if (auto* b = dynamic_cast<engine::Behaviour*>(c)) {
                b->start_sequence(op, arg);
                return;
            }
        }
    }
    Console::fail("no operation \"" + op + "\" on " + t[1]);
}

void cmd_set(Console& con, const Line& line) {
    const auto& t = line.words;
    Place p = con.place(t[1]);
    // A place without a setter can only be read. Tested first, so the new value is not evaluated
    // for it.
    if (!p.set) Console::fail(t[1] + " cannot be set");
    Value v = con.literal_or_expr(t[2]);
    // A reference field takes a quoted scene path: set X.target "/Enemy".
    if (v.kind() == Value::Kind::String && (p.value.kind() == Value::Kind::Object || p.value.is_none()) &&
        !v.as_string().empty() && v.as_string()[0] == '/') {
        // Reached only when the place now holds an object or nothing. A place that holds text
        // keeps "/Enemy" as plain text.
        engine::GameObject* g = con.world().find_path(v.as_string());
        if (!g) Console::fail("no object at \"" + v.as_string() + "\"");
        v = Value(static_cast<engine::Object*>(g));
    }
    // The setter answers with an empty string when it took the value, otherwise with the reason it
    // did not.
    std::string set_err = p.set(v);
    if (!set_err.empty()) Console::fail("set " + t[1] + ": " + set_err);
}

void cmd_print(Console& con, const Line& line) { con.out() << con.place(line.words[1]).value.to_text() << "\n"; }

void cmd_dump(Console& con, const Line& line) {
    if (line.words.size() == 1) {
        for (auto* r : con.world().roots()) con.dump(*r, 0);
        return;
    }
    Place p = con.place(line.words[1]);
    // An expression that names a component dumps the whole object carrying it.
    engine::GameObject* g = as_object(p.value);
    if (!g) Console::fail("dump: " + line.words[1] + " is not an object");
    con.dump(*g, 0);
}

void cmd_echo(Console& con, const Line& line) { con.out() << unquote(line.rest) << "\n"; }

void cmd_profile(Console& con, const Line& line) {
    const std::string& w = line.words[1];
    if (w != "on" && w != "off") Console::fail("profile: expected on or off, got " + w);
    con.set_profiling(w == "on");
}

// Shared by pref and expect-pref, so both read a value in the same way and can be compared. Only
// the field belonging to the returned kind is filled.
PrefArg pref_arg(Console& con, const Line& line) {
    const auto& t = line.words;
    const std::string& kind = t[1];
    PrefArg a{engine::SettingsStore::Kind::Int, unquote(t[2])};
    Value v;
    // The outcome matters for int and float only. A string is taken from the word itself, so pref
    // string KEY 5 stores the text 5 although it also parses as a number.
    const bool ok = con.parse_literal(t[3], v);
    if (kind == "int") {
        if (!ok || v.kind() != Value::Kind::Int) Console::fail("\"" + t[3] + "\" is not an int");
        a.whole = v.as_int();
    } else if (kind == "float") {
        if (!ok || !v.is_number()) Console::fail("\"" + t[3] + "\" is not a number");
        a.kind = engine::SettingsStore::Kind::Float;
        a.number = v.as_number();
    } else if (kind == "string") {
        a.kind = engine::SettingsStore::Kind::String;
        a.text = unquote(t[3]);
    } else {
        Console::fail("say int, float or string, not \"" + kind + "\"");
    }
    return a;
}

void cmd_pref(Console& con, const Line& line) {
    const PrefArg a = pref_arg(con, line);
    engine::SettingsStore& store = con.store();
    switch (a.kind) {
        case engine::SettingsStore::Kind::Int: store.set_int(a.key, static_cast<std::int32_t>(a.whole)); break;
        // Narrowed from double to float here, which is why cmd_expect_pref compares floats with a
        // margin.
        case engine::SettingsStore::Kind::Float: store.set_float(a.key, static_cast<float>(a.number)); break;
        case engine::SettingsStore::Kind::String: store.set_string(a.key, a.text); break;
    }
}

// The store as a full or read-only disk leaves it: every later write fails,
// at once or after the next N writes (a disk that fills in the middle of a
// purchase's writes).
void cmd_store(Console& con, const Line& line) {
    const auto& t = line.words;
    constexpr const char* kUsage = "usage: store read-only | store refuse-after N";
    // The table lets both forms have two or three words, so each form checks its exact count here.
    if (t[1] == "read-only" && t.size() == 2) {
        con.store().refuse_writes();
        return;
    }
    Value v;
    // The size is tested before t[2] is read, so refuse-after without a number ends in the usage
    // error.
    if (t[1] != "refuse-after" || t.size() != 3 || !con.parse_literal(t[2], v) || v.kind() != Value::Kind::Int ||
        v.as_int() < 0)
        Console::fail(kUsage);
    con.store().refuse_writes_after(static_cast<int>(v.as_int()));
}

void cmd_device(Console& con, const Line& line) {
    const auto& t = line.words;
    // Only the simulated device has values a script can set; with another one the cast gives null
    // and the command is a script error.
    auto* dev = dynamic_cast<engine::SimulatedDevice*>(&engine::device());
    if (!dev) Console::fail("device: this run uses the real device");
    const std::string& what = t[1];
    if (what == "memory") {
        Value v;
        // Each branch checks its word before assigning, so a refused line leaves the device as it
        // was.
        if (!con.parse_literal(t[2], v) || v.kind() != Value::Kind::Int || v.as_int() < 0)
            Console::fail("device memory: \"" + t[2] + "\" is not a number of megabytes");
        dev->memory = static_cast<int>(v.as_int());
    } else if (what == "os") {
        dev->os = unquote(t[2]);
    } else if (what == "network") {
        if (t[2] == "none") dev->network = engine::Reachability::NotReachable;
        else if (t[2] == "carrier") dev->network = engine::Reachability::ViaCarrier;
        else if (t[2] == "wifi") dev->network = engine::Reachability::ViaLocalArea;
        else Console::fail("device network: say none, carrier or wifi");
    } else {
        Console::fail("device: say memory, os or network, not \"" + what + "\"");
    }
}

}  // namespace sim
