#pragma once
// The damaged look of a prop: the materials its mesh renderer takes when the
// prop breaks (or comes back broken from a saved game).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/data/assets.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class changeMaterialOfthisObject : public engine::Behaviour {
public:
    std::vector<engine::AssetRef<engine::Material>> _mat;

    // Every slot of the object's mesh renderer gets the damaged list; an
    // object without a renderer keeps its look.
    void changeMat();

    static void reflect(engine::TypeBuilder<changeMaterialOfthisObject>& t);
};

}  // namespace game
