#pragma once
// The floating skeleton: it hovers after the player, heading for the point
// 7 m above the player's body at 5 m/s. The later levels (past level 13)
// dress it in its second look.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class GoUpAndDie : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Skeltion1, Skeltion2;

    static constexpr int kLastFirstLookLevel = 13;
    static constexpr float kHoverHeight = 7;  // metres above the player
    static constexpr float kSpeed = 5;        // metres per second

    void awake() override;
    void update() override;

    static void reflect(engine::TypeBuilder<GoUpAndDie>& t);
};

}  // namespace game
