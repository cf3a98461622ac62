/*
 * Switches a car's boost on while a button is held. Press and release both go through set_boost
 * with a complete set of values, so neither depends on what the other stored. The hiss is handled
 * outside it, by the press and release methods themselves.
 */
#include "game/director/nos_controller.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/kits/car/car_controller.hpp"
#include "engine/kits/car/car_follow_camera.hpp"
#include "engine/kits/car/car_pedals.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"

namespace game {

void nosController::mouseDown() {
    set_boost(true, kBoostMinFov, kBoostMaxFov, kBoostMaxSpeed);
    // Pressing again while the hiss still plays must not restart it.
    auto* sound = get_component<engine::AudioSource>();
    if (sound && !sound->is_playing()) sound->play();
}

void nosController::mouseUp() {
    set_boost(false, kNormalMinFov, kNormalMaxFov, kNormalMaxSpeed);
    auto* sound = get_component<engine::AudioSource>();
    if (sound && sound->is_playing()) sound->stop();
}

// Each reference is checked on its own, so a missing camera still leaves the flames and pedal
// working. The speed limit is reached through the camera's target: without a camera or a target it
// stays unchanged.
void nosController::set_boost(bool on, float min_fov, float max_fov, float max_speed) {
    for (auto& flame : effect)
        if (flame) flame->set_active(on);
    if (engine::CarFollowCamera* cam = _cam.get()) {
        cam->min_fov = min_fov;
        cam->max_fov = max_fov;
        if (cam->target) cam->target->max_speed = max_speed;
    }
    if (_gas) _gas->pressed = on;
}

void nosController::reflect(engine::TypeBuilder<nosController>& t) {
    t.field("_cam", &nosController::_cam);
    t.field("_gas", &nosController::_gas);
    t.field("effect", &nosController::effect);
    t.field("img", &nosController::img);
    t.op("mouseDown", &nosController::mouseDown);
    t.op("mouseUp", &nosController::mouseUp);
}

}  // namespace game
