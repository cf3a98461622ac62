#pragma once
// The environment panel: the three extra environments (skies and weather)
// open with progress in the current mode, and picking one saves it as
// "Weather" and lets the player go on. In the open world each opens once
// its mission is done (missions 2, 5 and 7).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class EnvSelection : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Locks;  // environments 1, 2, 3
    engine::Ref<engine::GameObject> NextBtn;             // carries the go-on button

    void on_enable() override;
    void SelectEnv(int No);

    static void reflect(engine::TypeBuilder<EnvSelection>& t);
};

}  // namespace game
