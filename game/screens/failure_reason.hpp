#pragma once
// The failure panel's line that says why the level was lost: when the panel
// appears it shows the designer's text for the director's loss cause (the
// clock ran out, the robot or the car was destroyed, an enemy got through).
// A panel shown without a cause keeps the text the scene gave it.
#include <string>

#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace game {

class FailureReason : public engine::Behaviour {
public:
    engine::Ref<engine::Text> reasonText;
    std::string timeUp, robotDestroyed, carDestroyed, enemyReached;

    void on_enable() override;

    static void reflect(engine::TypeBuilder<FailureReason>& t);
};

}  // namespace game
