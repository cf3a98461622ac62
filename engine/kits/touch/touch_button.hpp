#pragma once
// An on-screen button: a UI rect that holds a named input button ("Fire1")
// while a finger is down on it. It goes up when the finger lifts or slides
// off the rect. As a toggle, each press flips it instead and it stays down
// between presses. Either way it lets go when the overlay hides.
#include <string>

#include "engine/kits/touch/touch_input.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class TouchButton : public TouchControl {
public:
    std::string button_name = "Fire1";
    bool toggle = false;

    // Whether this button holds its name down now.
    [[nodiscard]] bool held() const { return held_; }
    [[nodiscard]] bool holding() const override { return held_ || TouchControl::holding(); }

    static void reflect(TypeBuilder<TouchButton>& t);

protected:
    void touch_began(Vec2 screen) override;
    void touch_moved(Vec2 screen) override;
    void touch_ended(Vec2 screen) override;
    void let_go() override;

private:
    void set_held(bool on);
    bool held_ = false;
    // The name that was pressed, so renaming the button while it is held
    // still releases the right one.
    std::string held_name_;
};

}  // namespace engine
