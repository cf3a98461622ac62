#pragma once
// The on-screen flight panel of a HeliFlightController: the UI object that
// holds its joystick and climb / descend buttons. The panel is shown exactly
// while this component is enabled and active, and the controller reads its
// controls only then; the game switches both flags together (flight on,
// flight off).
//
// Hiding deactivates `panel` and every object in `controls`, which makes
// their touch controls let go, so no axis or button stays stuck while the
// panel is away. Put this component outside the panel object (on the flyer
// or the canvas): a component on an object it hides could never be told to
// show it again, so such a `panel` is left alone with a warning.
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;
class HeliFlightController;

class HeliControlPanel : public Behaviour {
public:
    Ref<GameObject> panel;
    // Controls that live outside `panel` (a joystick on another canvas).
    std::vector<Ref<GameObject>> controls;
    Ref<HeliFlightController> controller;

    // Whether the panel is showing now.
    [[nodiscard]] bool shown() const { return shown_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<HeliControlPanel>& t);

private:
    void show(bool on);
    void set_shown(GameObject& g, bool on);
    bool shown_ = false;
};

}  // namespace engine
