#pragma once
// A fire button of the player's launchers: each press fires the launcher
// once (if the launcher's own rate allows); holding the button fires no
// more. While held, the button looks for a new shot request every 0.75 s of
// real time; letting go ends that.
//
// It takes the UI pointer itself, or a Button passes its pointer-down and
// pointer-up bindings to OnPointerDown and OnPointerUp.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/sched/sequence.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class WeaponLauncher;
}  // namespace engine

namespace game {

class QWeaponShooter : public engine::PointerTarget {
public:
    // ---- Designer-set ----
    engine::Ref<engine::WeaponLauncher> weapon;

    // ---- Run-time ----
    bool fire = false;  // set by a press, cleared by the shot it asks for

    static constexpr double kCoolDown = 0.75;

    void OnPointerDown();
    void OnPointerUp();
    engine::Sequence Shoot();

    [[nodiscard]] bool handles_press() const override { return true; }
    void handle_pointer_down(engine::Vec2) override { OnPointerDown(); }
    void handle_pointer_up(engine::Vec2) override { OnPointerUp(); }

    static void reflect(engine::TypeBuilder<QWeaponShooter>& t);
};

}  // namespace game
