#pragma once
// A container or box (or a prop that is itself an effect) that breaks after
// its hits: it pays 10 points, plays the director's building blast, may
// leave debris, and goes. Its hit count is saved in the settings store, so a
// prop broken before a restart is gone from the start.
//
// Hit by the weapons with the prop hit call (`_canthit`, `_yesHit`,
// `_update()`).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class destroyContainer : public engine::Behaviour {
public:
    bool _yesHit = false;
    bool _canthit = false;
    // The settings key of the hit count: designer-set, replaced by the
    // object's name when `_tag` is "buildings", "container" or "box".
    std::string _name;
    std::string _tag;
    int total = 0;
    engine::Ref<engine::GameObject> _otherObj;  // optional debris
    bool _particle = false;                     // the prop is an effect: it goes at once

    static constexpr int kPoints = 10;
    // How long a broken prop stays: an effect, and a damaged container.
    static constexpr double kEffectLife = 0.5;
    static constexpr double kWreckLife = 5;

    void on_enable() override;
    void _update();
    void _deactiveThis();
    void LevelCompleted();

    static void reflect(engine::TypeBuilder<destroyContainer>& t);
};

}  // namespace game
