#pragma once
// On a group whose children are enemies: their minimap markers show while
// the group is on and go with it.
#include "engine/core/component.hpp"

namespace game {

class onEnabelEnemies : public engine::Behaviour {
public:
    void on_enable() override;
    void on_disable() override;

private:
    void set_markers(bool on);
};

}  // namespace game
