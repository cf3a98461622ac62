#pragma once
// The nitrous button of the car HUD. Holding it lights the boost flames,
// widens the follow camera's view, raises the car's top speed and holds the
// gas pedal down; letting go puts everything back to the normal drive.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class CarFollowCamera;
class GasPedal;
class Image;
}  // namespace engine

namespace game {

class nosController : public engine::Behaviour {
public:
    engine::Ref<engine::CarFollowCamera> _cam;
    engine::Ref<engine::GasPedal> _gas;
    std::vector<engine::Ref<engine::GameObject>> effect;
    engine::Ref<engine::Image> img;  // set by the scene; nothing reads it

    // Field of view range (degrees) and top speed (km/h), boosted and normal.
    static constexpr float kBoostMinFov = 100, kBoostMaxFov = 120, kBoostMaxSpeed = 320;
    static constexpr float kNormalMinFov = 50, kNormalMaxFov = 70, kNormalMaxSpeed = 260;

    void mouseDown();
    // Safe without a press first: it writes the normal values, not an undo.
    void mouseUp();

    static void reflect(engine::TypeBuilder<nosController>& t);

private:
    void set_boost(bool on, float min_fov, float max_fov, float max_speed);
};

}  // namespace game
