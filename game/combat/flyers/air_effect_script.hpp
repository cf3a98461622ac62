#pragma once
// The air stream behind a flying body: its texture scrolls along its length
// by `speed` every tenth of a second.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AirEffectScript : public engine::Behaviour {
public:
    float speed = 0;  // texture heights per step

    static constexpr double kStep = 0.1;  // seconds

    void start() override;
    // One step of the scroll; repeated every kStep seconds.
    void ScrollTexture();

    static void reflect(engine::TypeBuilder<AirEffectScript>& t);
};

}  // namespace game
