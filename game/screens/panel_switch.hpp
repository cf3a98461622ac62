#pragma once
// Opens and closes one panel from buttons (the challenge panel from the
// pause popup and the level-completed panel, and its own close button).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PanelSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;

    void Open();
    void Close();

    static void reflect(engine::TypeBuilder<PanelSwitch>& t);
};

}  // namespace game
