#pragma once
// A rear-view camera: each frame it looks away from `target` (along its own
// local position minus the target's, shifted by `position`), both read in
// their parents' space, as the mirror hangs on the vehicle it looks behind.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RearLookAt : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 position{};

    void update() override;

    static void reflect(engine::TypeBuilder<RearLookAt>& t);
};

}  // namespace game
