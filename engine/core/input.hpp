#pragma once
// Named input axes and buttons, as the game reads them ("Horizontal",
// "Mouse X", "Fire1"). Whatever feeds input (the touch-control overlay, the
// keyboard mapping, the console) writes here; changes take effect at the
// start of the next frame, so "pressed this frame" and "released this frame"
// are each true for exactly one frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    // Feeding (any time; applied at the next frame start).
    void set_axis(std::string_view name, float value);
    void set_button(std::string_view name, bool down);

    // Reading (during a frame).
    [[nodiscard]] float axis(std::string_view name) const;
    [[nodiscard]] bool button(std::string_view name) const;       // held
    [[nodiscard]] bool button_down(std::string_view name) const;  // pressed this frame
    [[nodiscard]] bool button_up(std::string_view name) const;    // released this frame

    // Called by the world at the start of each frame.
    void begin_frame();

    // Whether the game wants the pointer captured (a desktop window hides and
    // holds it for mouse look); the window reads this.
    [[nodiscard]] bool cursor_locked() const { return cursor_locked_; }
    void set_cursor_locked(bool on) { cursor_locked_ = on; }

private:
    bool cursor_locked_ = false;
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::vector<std::pair<std::string, bool>> pending_buttons_;
    std::vector<std::pair<std::string, float>> pending_axes_;
};

}  // namespace engine
