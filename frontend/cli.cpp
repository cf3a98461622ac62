/*
 * Turns the command-line words into a LaunchOptions, or into an exit status with a message.
 * parse_launch_args walks the words once, filling the options as it goes, and hands sizes, key
 * steps and calls to small parsers that all read their numbers through parse_int. Only form, range
 * and key names are checked here; whether a scene, object or operation exists is not looked at.
 * Options set before a refused word stay set, so the struct is meant for use only when -1 comes
 * back.
 */
#include "frontend/cli.hpp"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace frontend {

namespace {

// Succeeds only if the whole string is one decimal number within lo..hi. from_chars skips no
// blanks and takes no plus sign, so "+5" fails, and the p == end test turns down "12x". A number
// too big for long long is reported through ec. `out` may be written even when the result is false
// (12 for "12x"), so callers read it only after true.
bool parse_int(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// "1280x720"
bool parse_size(const std::string& s, int& w, int& h) {
    // The split is at the first x: "1280x720x2" leaves "720x2" as the height, which parse_int
    // refuses.
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parse_int(s.substr(0, x), 16, 16384, a) || !parse_int(s.substr(x + 1), 16, 16384, b)) return false;
    // Written only once both halves have passed, so a bad size never changes just one of them. The
    // 16384 limit keeps the casts exact.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// "30:return,31:space:down,300:space:up"; false (with `why`) for a bad one.
bool parse_keys(const std::string& spec, std::vector<KeyStep>& out, std::string& why) {
    std::size_t at = 0;
    // With <= an empty spec, or the end after a trailing comma, still counts as a step; it has no
    // colon and is refused. After the last step `at` is size + 1, which ends the loop.
    while (at <= spec.size()) {
        std::size_t comma = spec.find(',', at);
        if (comma == std::string::npos) comma = spec.size();
        const std::string step = spec.substr(at, comma - at);
        at = comma + 1;
        const std::size_t c1 = step.find(':');
        if (c1 == std::string::npos) {
            why = "--keys takes FRAME:KEY[:down|up] steps, not \"" + step + "\"";
            return false;
        }
        const std::size_t c2 = step.find(':', c1 + 1);
        KeyStep k;
        long long frame = 0;
        if (!parse_int(step.substr(0, c1), 1, 1'000'000, frame)) {
            why = "--keys: the frame of \"" + step + "\" is not a count from 1";
            return false;
        }
        k.frame = static_cast<int>(frame);
        // For "31:space:down" c1 is 2 and c2 is 8, so the name is the 5 characters from position
        // 3. Without a second colon the name runs to the end of the step and the action stays Tap.
        const std::string name = step.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
        k.key = engine::key_from_name(name);
        if (k.key == engine::Key::Unknown) {
            why = "--keys: no key is called \"" + name + "\"";
            return false;
        }
        if (c2 != std::string::npos) {
            const std::string action = step.substr(c2 + 1);
            if (action == "down")
                k.action = KeyStep::Action::Down;
            else if (action == "up")
                k.action = KeyStep::Action::Up;
            else {
                why = "--keys: \"" + action + "\" is neither down nor up";
                return false;
            }
        }
        // Steps are kept as written, not sorted by frame, and follow those of an earlier --keys.
        out.push_back(k);
    }
    return true;
}

}  // namespace

void print_usage(std::ostream& out) {
    // The defaults quoted here are set in LaunchOptions and at the end of parse_launch_args; a
    // change there needs one here too.
    out << "usage: mechcity [options]\n"
           "  --content DIR      content folder (default: the game's own)\n"
           "  --scene NAME       open this scene instead of build index 0\n"
           "  --mode M           play mode for the scene (whole number)\n"
           "  --level L          level index (whole number)\n"
           "  --robot R          robot index (whole number)\n"
           "  --screenshot FILE  render --frames frames at 1/60 s, write a PNG, exit\n"
           "  --frames N         frames to run before exiting (default 1 with --screenshot)\n"
           "  --size WxH         window size in pixels (default 1280x720)\n"
           "  --store FILE       settings database (default: the player's own;\n"
           "                     a fresh one in memory for screenshots)\n"
           "  --seed N           seed of the random source\n"
           "  --device-memory MB what the device reports as its memory (the ads'\n"
           "                     1024 MB gate can be tried on a big desktop)\n"
           "  --open PATH        switch on this object once the scene is loaded\n"
           "                     (a menu panel; may be given more than once)\n"
           "  --close PATH       switch off this object once the scene is loaded\n"
           "  --call TYPE.STATIC.OP[@FRAME]\n"
           "                     call operation OP of the behaviour registered as\n"
           "                     TYPE.STATIC before frame FRAME (1, after the first\n"
           "                     frame, unless given; repeatable), as a button would;\n"
           "                     for screenshots of a later moment\n"
           "  --press PATH       press the button at this scene path after the first\n"
           "                     frame (repeatable, one a frame)\n"
           "  --gles             ask for an OpenGL ES 3.0 context\n"
           "  --inspector        open the inspector (F2) at start\n"
           "  --stats FILE       at the end, write the frame rate, draw calls per frame\n"
           "                     and each section's time per frame (the world's\n"
           "                     systems and the drawing) to FILE\n"
           "  --keys STEPS       keys to play, FRAME:KEY[:down|up] steps between\n"
           "                     commas: \"2:return,3:space:down\" starts a level from\n"
           "                     its briefing and holds fire from frame 3 on (without\n"
           "                     down or up a key is pressed for one frame)\n"
           "  --help             show this text\n"
           "In the window: F1 lists the keys.\n";
}

// The first bad word ends the parse, and so does --help, which means a bad word after it goes
// unreported. Giving an option again replaces its value, except for --open, --close, --call,
// --press and --keys, which add to their lists.
int parse_launch_args(const std::vector<std::string>& args, LaunchOptions& o, std::ostream& out, std::ostream& err) {
    auto bad = [&](const std::string& why) {
        err << "mechcity: " << why << "\n";
        print_usage(err);
        return kExitUsage;
    };
    bool frames_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            print_usage(out);
            return kExitOk;
        }
        if (a == "--gles") {
            o.gles = true;
            continue;
        }
        if (a == "--inspector") {
            o.inspector = true;
            continue;
        }
        // Must name the same options as the chain of branches below. One missing here is refused
        // as unknown; one listed here without a branch would swallow its value and set nothing.
        static const char* const kWithValue[] = {"--content", "--scene", "--mode",  "--level", "--robot",
                                                 "--screenshot", "--frames", "--size", "--store", "--seed",
                                                 "--device-memory", "--open", "--close", "--call", "--press",
                                                 "--stats", "--keys"};
        bool known = false;
        for (const char* k : kWithValue) known = known || a == k;
        if (!known) return bad("unknown argument \"" + a + "\"");
        if (i + 1 >= args.size()) return bad(a + " needs a value");
        // The next word is the value whatever it looks like: "--scene --gles" sets the scene to
        // "--gles" and leaves the flag off.
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--content") {
            if (v.empty()) return bad("--content needs a folder");
            o.content = v;
        } else if (a == "--scene") {
            if (v.empty()) return bad("--scene needs a name");
            o.scene = v;
        } else if (a == "--mode" || a == "--level" || a == "--robot") {
            if (!parse_int(v, INT32_MIN, INT32_MAX, n)) return bad(a + " takes a whole number, not \"" + v + "\"");
            // The optional keeps a given 0 apart from an option not given. Negative numbers pass
            // too, and the INT32 bounds above keep the cast exact.
            std::optional<int>& slot = a == "--mode" ? o.selection.mode : a == "--level" ? o.selection.level : o.selection.robot;
            slot = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (v.empty()) return bad("--screenshot needs a file");
            o.screenshot = v;
        } else if (a == "--frames") {
            if (!parse_int(v, 1, 1'000'000, n)) return bad("--frames takes a count from 1, not \"" + v + "\"");
            o.frames = static_cast<int>(n);
            frames_given = true;
        } else if (a == "--size") {
            if (!parse_size(v, o.width, o.height)) return bad("--size takes WIDTHxHEIGHT, not \"" + v + "\"");
        } else if (a == "--store") {
            if (v.empty()) return bad("--store needs a file");
            o.store = v;
        } else if (a == "--seed") {
            // 0 is refused because in LaunchOptions it stands for no seed given. parse_int works
            // in signed long long, hence INT64_MAX as the top although the field is unsigned.
            if (!parse_int(v, 1, INT64_MAX, n)) return bad("--seed takes a positive whole number, not \"" + v + "\"");
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--press") {
            if (v.empty()) return bad("--press needs the path of a button");
            o.presses.push_back(v);
        } else if (a == "--device-memory") {
            if (!parse_int(v, 0, 1 << 30, n)) return bad("--device-memory takes a whole number of megabytes, not \"" + v + "\"");
            o.device_memory = static_cast<int>(n);
        } else if (a == "--open" || a == "--close") {
            if (v.empty()) return bad(a + " needs an object's path");
            (a == "--open" ? o.open : o.close).push_back(v);
        } else if (a == "--call") {
            auto c = parse_launch_call(v);
            if (!c)
                return bad("--call takes TYPE.STATIC.OP[@FRAME] (mycontroller.instance.ChangeToJet@30), not \"" + v + "\"");
            o.calls.push_back(std::move(*c));
        } else if (a == "--stats") {
            if (v.empty()) return bad("--stats needs a file");
            o.stats = v;
        } else if (a == "--keys") {
            std::string why;
            if (!parse_keys(v, o.keys, why)) return bad(why);
        }
    }
    // Settled after the loop so that the order of the options does not matter: "--frames 5" keeps
    // its 5 before or after --screenshot.
    if (!o.screenshot.empty() && !frames_given) o.frames = 1;
    return -1;
}

// Splits from the right, so the type may itself hold dots: "a.b.instance.Op" gives type "a.b",
// static "instance" and operation "Op".
std::optional<LaunchCall> parse_launch_call(const std::string& given) {
    // Without a frame the call comes after the first frame, when every behaviour has started.
    const std::string v = given.find('@') == std::string::npos ? given + "@1" : given;
    const auto at = v.rfind('@');
    const auto op_dot = v.rfind('.', at);
    // At op_dot 0 the subtraction would wrap round to npos and search the whole string, so that
    // case is settled first.
    const auto type_dot = op_dot == std::string::npos || op_dot == 0 ? std::string::npos : v.rfind('.', op_dot - 1);
    // Each of the three names needs at least one character. In
    // "mycontroller.instance.ChangeToJet@30" the dots are at 12 and 21 and the @ at 33, leaving
    // 12, 8 and 11 characters.
    if (at == std::string::npos || op_dot == std::string::npos || type_dot == std::string::npos || type_dot == 0 ||
        op_dot == type_dot + 1 || at == op_dot + 1)
        return std::nullopt;
    LaunchCall c{v.substr(0, type_dot), v.substr(type_dot + 1, op_dot - type_dot - 1),
                 v.substr(op_dot + 1, at - op_dot - 1), 0};
    long long n = 0;
    // Frame 0 is allowed here, unlike in --keys: it puts the call before the first frame. A bare
    // "@" at the end leaves an empty number and is refused.
    if (!parse_int(v.substr(at + 1), 0, 1'000'000, n)) return std::nullopt;
    c.frame = static_cast<int>(n);
    return c;
}

}  // namespace frontend
