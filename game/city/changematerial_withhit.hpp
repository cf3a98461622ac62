#pragma once
// The lift-and-spin break for a part of a larger object: the same steps as
// changeMaterial, done to `_root` (the whole object) rather than to the
// object this sits on. `yesGethit()` is bound in the scene.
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

class changematerialWithhit : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::BoxCollider> _coll1, _coll2;        // optional
    std::vector<engine::Ref<engine::GameObject>> _objects;  // take the damaged look
    engine::Ref<engine::ParticleEffect> _particle;

    static constexpr double kLife = 1;

    void yesGethit();

    static void reflect(engine::TypeBuilder<changematerialWithhit>& t);
};

}  // namespace game
