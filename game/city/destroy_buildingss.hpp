#pragma once
// A building that breaks after its hits with a particle blast: damaged look,
// 50 coins and the director's building blast, no points. Its hit count is
// saved under the object's own name; a building already broken in a saved
// game shows broken as soon as it is enabled.
//
// Driven by scene events with the prop hit call (`_canthit`, `_yesHit`,
// `_update()`).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class ParticleEffect;
}  // namespace engine

namespace game {

class coinValue;

class destroyBuildingss : public engine::Behaviour {
public:
    bool _yesHit = false;
    bool _canthit = false;
    std::string _name;  // the object's name, taken when enabled
    int total = 0;
    engine::Ref<engine::ParticleEffect> _otherObj;
    engine::Ref<engine::GameObject> child;  // optional: hidden when broken
    engine::Ref<coinValue> _coinVal;

    static constexpr int kCoins = 50;

    void on_enable() override;
    void _update();

    static void reflect(engine::TypeBuilder<destroyBuildingss>& t);
};

}  // namespace game
