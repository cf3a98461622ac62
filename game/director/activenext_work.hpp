#pragma once
// A one-off tutorial step on a HUD button: pressing it swaps the panel the
// button sits in for `_obj` for three seconds, then puts the panel back with
// the button spent (no longer pressable, its attention animation stopped).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class activenextWork : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::GameObject> hand;

    // How long the tutorial object stays up, seconds of scaled time.
    static constexpr double kShowTime = 3;

    void _fire();
    void _disbl();

    static void reflect(engine::TypeBuilder<activenextWork>& t);
};

}  // namespace game
