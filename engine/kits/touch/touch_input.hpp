#pragma once
// The touch-control overlay's entry point. The frontend hands every finger
// (and the mouse, as pointer 0) to touch_down / touch_move / touch_up. A
// finger that goes down on an on-screen joystick or button belongs to that
// control until it lifts; any other finger goes to the ordinary UI pointer.
// So a thumb on the stick and one on the fire button work at once, while
// menus keep their single-pointer clicks.
//
// Controls feed engine::Input: the same named axes and buttons that the
// keyboard mapping and the console's `axis` / `button` commands write. Game
// code reads one value whichever path produced it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace engine {

class TouchInput;

// Base of the on-screen controls. A control tracks at most one finger; a
// second finger on it is swallowed (it must not click what lies below).
class TouchControl : public Behaviour {
public:
    static constexpr int kNoPointer = -1;

    // The finger the control follows, or kNoPointer.
    [[nodiscard]] int pointer() const { return pointer_; }
    // Lets go of everything the control holds: its button goes up, its axes
    // return to 0, its finger is dropped. Called whenever the control stops
    // being reachable, so a hidden overlay leaves nothing stuck down.
    void release();
    // Whether the control holds a finger or a latched state.
    [[nodiscard]] virtual bool holding() const { return pointer_ != kNoPointer; }

    void on_enable() override;
    void on_disable() override;

protected:
    TouchControl() = default;
    virtual void touch_began(Vec2 screen) = 0;
    virtual void touch_moved(Vec2 screen) = 0;
    virtual void touch_ended(Vec2 screen) = 0;
    // Undo whatever the control wrote to Input; the finger is dropped by release().
    virtual void let_go() = 0;
    // Once per frame, after Input took this frame's values.
    virtual void frame_begin() {}
    [[nodiscard]] TouchInput& touch_input() const;

private:
    friend class TouchInput;
    int pointer_ = kNoPointer;
};

class TouchInput : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "touch input"; }
    explicit TouchInput(World& world) : world_(world) {}

    // Whether something took the press (a control, or an interactable UI target).
    bool down(int id, Vec2 screen);
    void move(int id, Vec2 screen);
    void up(int id, Vec2 screen);
    // Every finger lifts at once (the window lost focus, the app paused).
    void cancel_all();

    // The control a finger going down at `screen` would reach, if any: the
    // topmost graphic decides, as for UI presses; where no graphic catches
    // the point, an invisible control (a look pad) under it still does.
    [[nodiscard]] TouchControl* control_at(Vec2 screen) const;

    // Several touch buttons may share a name (a fire button on each side):
    // the name goes up only when the last of them lets go.
    void hold_button(const std::string& name);
    void release_button(const std::string& name);
    [[nodiscard]] int holders(std::string_view name) const;

    void frame_begin() override;
    void frame_end() override;

private:
    friend class TouchControl;
    struct Capture {
        int id;
        Ref<TouchControl> control;
    };
    Capture* capture(int id);
    void add(TouchControl& c);
    void remove(TouchControl& c);

    World& world_;
    std::vector<Ref<TouchControl>> controls_;
    std::vector<Capture> captures_;
    std::optional<int> ui_pointer_;
    std::map<std::string, int, std::less<>> held_;
};

// The frontend's calls; `id` tells fingers apart (the mouse is 0).
bool touch_down(World& world, int id, Vec2 screen);
void touch_move(World& world, int id, Vec2 screen);
void touch_up(World& world, int id, Vec2 screen);
void touch_cancel_all(World& world);

// Registers TouchJoystick, TouchButton and TouchProbe (after the engine's types).
void register_touch_kit_types();

}  // namespace engine
