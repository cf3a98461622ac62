#pragma once
// On a gun shown elsewhere in the menu: makes sure the gun's ownership key
// (its object name) exists, as locked, before anything reads it.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class lockUnlockGun : public engine::Behaviour {
public:
    void on_enable() override;
    static void reflect(engine::TypeBuilder<lockUnlockGun>& t);
};

}  // namespace game
