#pragma once
// The look back while driving: `view` (the rear camera) is shown while the
// named input button is held and hidden when it is let go, or when this
// behaviour's object goes (the driving camera, put away on leaving a car).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RearViewSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> view;
    std::string button = "RearLook";

    void update() override;
    void on_disable() override;

    static void reflect(engine::TypeBuilder<RearViewSwitch>& t);
};

}  // namespace game
