#pragma once
// The player's keyboard and mouse, turned into what the game reads: the named
// axes and buttons of engine::Input, and presses of on-screen buttons (the
// game's attack and transform buttons are UI buttons, so a key can stand in
// for a finger on them).
//
// Platform-free on purpose: the window translates its key codes into Key and
// hands them over, the headless console names keys in its scripts; both go
// through this one mapping.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input;
class World;
class Button;

enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    Up, Down, Left, Right,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// The key's name as game code asks for it: "w", "space", "up", "[4]" for the
// keypad, "left shift", "f1". Every key is also fed as the button
// "key:<name>", so code that reads a raw key has it.
[[nodiscard]] const char* key_name(Key k);
[[nodiscard]] std::string key_button(Key k);
// The key of that name, in any case ("W", "space", "Left Shift"); Unknown
// when there is none.
[[nodiscard]] Key key_from_name(std::string_view name);

// --- the mapping, in one place

// A key pushing an axis towards `direction`; opposite keys cancel out.
struct AxisKey {
    Key key;
    const char* axis;
    float direction;
};

// A key holding a named button and, optionally, pressing an on-screen button.
// `ui_target` is a list of candidates separated by '|', tried in order until
// one names an active, interactable button:
//   "/Canvas/HUD/Fire"  the button at that scene path
//   "op:NAME"           a button whose on-click list calls the operation NAME
//                       (wherever the scene puts it)
struct ButtonKey {
    Key key;
    const char* button;
    const char* ui_target;  // nullptr: none
    const char* help;
};

struct MouseButtonBinding {
    MouseButton mouse;
    const char* button;
    const char* help;
};

[[nodiscard]] std::span<const AxisKey> axis_keys();
[[nodiscard]] std::span<const ButtonKey> button_keys();
[[nodiscard]] std::span<const MouseButtonBinding> mouse_buttons();

// Pixels of mouse travel to one unit of "Mouse X" / "Mouse Y" per frame.
constexpr float kMouseAxisPerPixel = 0.1f;

// The help overlay's lines for the game's keys, built from the tables above
// so it cannot drift.
struct HelpLine {
    std::string keys;
    std::string action;
};
[[nodiscard]] std::vector<HelpLine> help_lines();

// Collects key and mouse changes between frames; flush() hands them to the
// engine's input once a frame.
class InputMapper {
public:
    // A key that is already held (auto-repeat) changes nothing.
    void key_down(Key k);
    void key_up(Key k);
    void mouse_button(MouseButton b, bool down);
    // Relative motion in window pixels, y down (as the window reports it).
    void mouse_moved(float dx, float dy);
    // The window lost the keyboard (focus out, a text field took it): every
    // held key and button is let go at the next flush.
    void release_all();

    // Writes the changes since the last flush to `input` (only what changed)
    // and returns the on-screen button targets whose keys went down.
    std::vector<std::string> flush(Input& input);

    [[nodiscard]] bool held(Key k) const { return keys_[static_cast<std::size_t>(k)]; }

private:
    [[nodiscard]] float axis_value(std::string_view axis) const;
    [[nodiscard]] bool button_held(std::string_view button) const;

    bool keys_[static_cast<std::size_t>(Key::Count)] = {};
    bool mouse_[3] = {};
    // What the engine was last told, so only changes are written.
    bool sent_keys_[static_cast<std::size_t>(Key::Count)] = {};
    std::map<std::string, float, std::less<>> sent_axes_;
    std::map<std::string, bool, std::less<>> sent_buttons_;
    float mouse_dx_ = 0, mouse_dy_ = 0;
    std::vector<std::string> ui_presses_;
};

// Presses the first on-screen button `target` names (see ButtonKey); returns
// the button pressed, or nullptr when no candidate is there and accepting
// presses. A button covered by another UI element (a popup over the HUD) is
// not there for a finger, so not for its key either.
Button* press_ui_target(World& world, std::string_view target);

}  // namespace engine
