#pragma once
// A small object that a hit sends up and away: it turns to its damaged
// look, rises spinning, lights its effect and is gone a second later.
// `yesGethit()` is bound in the scene.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class BoxCollider;
class ParticleEffect;
}  // namespace engine

namespace game {

class changeMaterial : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider> _coll1, _coll2;
    std::vector<engine::Ref<engine::GameObject>> _objects;  // take the damaged look
    engine::Ref<engine::ParticleEffect> _particle;

    static constexpr double kLife = 1;

    void yesGethit();
    // Removes the object (the timed end of the break).
    void disableThis();

    static void reflect(engine::TypeBuilder<changeMaterial>& t);
};

}  // namespace game
