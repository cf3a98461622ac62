#pragma once
// A building that breaks after `total` hits: it turns to its damaged look,
// drops its debris, leaves rubble, pays 10 points and 50 coins and plays the
// director's building blast. The hit count is saved under `_name`, so a
// building broken down before a restart stays as far gone as it was.
//
// Driven by scene events with the prop hit call: a hitter that finds
// `_canthit` false sets `_yesHit` and calls `_update()`.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class coinValue;

class _destroyObject : public engine::Behaviour {
public:
    bool _yesHit = false;
    bool _canthit = false;
    std::string _name;  // the settings key of the hit count
    int total = 0;
    engine::Ref<engine::GameObject> _otherObj;      // the debris, with a disabled ItemAnim
    engine::Ref<engine::GameObject> _concrete;      // the rubble
    engine::Ref<engine::GameObject> child;          // optional: hidden at the break
    engine::AssetRef<engine::Template> _explosion;  // optional
    engine::Ref<coinValue> _coinVal;

    static constexpr int kPoints = 10;
    static constexpr int kCoins = 50;
    // The rubble shows this long after the break, and its first piece goes
    // this long after that.
    static constexpr double kRubbleIn = 0.5;
    static constexpr double kRubbleClear = 1;

    void _update();
    void LevelCompleted();
    engine::Sequence _deactiveThis();

    static void reflect(engine::TypeBuilder<_destroyObject>& t);

private:
    void break_apart();
};

}  // namespace game
