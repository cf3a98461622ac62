#pragma once
// A flyer's height bar: each frame the slider on this object shows how far
// `target` is above `ground`, in metres, within the slider's range (the
// HUD gives it the flight's ceiling as its maximum, so a full bar means the
// flyer can climb no more).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class HeightBar : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float ground = 0;

    void late_update() override;

    static void reflect(engine::TypeBuilder<HeightBar>& t);
};

}  // namespace game
