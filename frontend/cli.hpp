#pragma once
// The desktop program's command line.
//
//   mechcity [--content DIR] [--scene NAME] [--mode M] [--level L] [--robot R]
//            [--screenshot FILE] [--frames N] [--size WxH] [--store FILE]
//            [--seed N] [--device-memory MB] [--open PATH]... [--close PATH]...
//            [--call TYPE.STATIC.OP[@FRAME]]... [--press PATH]... [--gles] [--inspector]
//            [--stats FILE] [--keys FRAME:KEY[:down|up],...] [--help]
//
// Without --scene the program starts at build index 0. --screenshot renders
// --frames frames (default 1) at a fixed 1/60 s, writes a PNG and exits;
// --frames alone runs that many frames in the window and exits. Each --press
// presses the button at PATH after the scene's first frame, one a frame, as
// a player opening a panel deep in a menu (a screenshot of it). --keys plays
// keys at given frames, so a run can start a level or hold fire on its own;
// --stats writes the run's frame rate, draw calls and where each frame's time
// went (rendering included) when it ends.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/input_mapping.hpp"

namespace frontend {

// What the player picked before the gameplay scene opened. The game's
// selection carrier takes these once it exists; until then they only travel
// from the command line to the scene.
struct Selection {
    std::optional<int> mode;
    std::optional<int> level;
    std::optional<int> robot;
    [[nodiscard]] bool empty() const { return !mode && !level && !robot; }
};

// An operation called by its registered names before a given frame, as a
// scene button would call it: "--call mycontroller.instance.ChangeToJet@30".
struct LaunchCall {
    std::string type, static_name, op;
    int frame = 1;  // before the frame with this number (0 is the first)
};

// A key the run plays by itself at the start of a frame (counted from 1):
// pressed and let go the next frame, or held down, or let go.
struct KeyStep {
    enum class Action { Tap, Down, Up };
    int frame = 1;
    engine::Key key = engine::Key::Unknown;
    Action action = Action::Tap;
    bool operator==(const KeyStep&) const = default;
};

struct LaunchOptions {
    std::filesystem::path content;
    std::string scene;  // empty: build index 0
    Selection selection;
    std::filesystem::path screenshot;  // empty: play in the window
    int frames = 0;                    // 0: run until the window closes
    int width = 1280;
    int height = 720;
    std::filesystem::path store;  // empty: the player's store (in memory for screenshots)
    std::uint64_t seed = 0;       // 0: seeded from the clock (fixed in screenshot runs)
    bool gles = false;            // ask for an OpenGL ES 3.0 context (what mobile gets)
    bool inspector = false;       // open the inspector at start
    // The program's check of --mode/--level/--robot against the first scene,
    // run once it is loaded: an error text refuses the selection (exit 2).
    std::function<std::string(const Selection&)> check_selection;
    std::optional<int> device_memory;  // overrides the device's memory reading, in MB
    // Objects (scene paths) switched on, then off, once the first scene is
    // loaded, before its first frame: a menu panel opened for a screenshot of
    // it, and the one it replaces closed.
    std::vector<std::string> open, close;
    std::vector<LaunchCall> calls;  // --call, in the order given
    std::vector<std::string> presses;  // scene paths of buttons, pressed in order
    std::filesystem::path stats;       // empty: no statistics written
    std::vector<KeyStep> keys;         // in the order given
};

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;
// The save is held by another running copy of the game.
constexpr int kExitSaveInUse = 4;

void print_usage(std::ostream& out);

// "TYPE.STATIC.OP@FRAME" as a call; nothing when it is not of that shape.
std::optional<LaunchCall> parse_launch_call(const std::string& v);

// Parses argv[1..]; returns the exit status to end with (usage printed to
// `err` for bad arguments, to `out` for --help), or -1 to go on with `out_options`.
int parse_launch_args(const std::vector<std::string>& args, LaunchOptions& out_options, std::ostream& out,
                      std::ostream& err);

}  // namespace frontend
