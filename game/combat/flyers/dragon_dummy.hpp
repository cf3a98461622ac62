#pragma once
// The parked dragon waiting to be ridden. Its clips share the flying
// dragon's events, so it answers "DragonFly" and does nothing.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class dragonDummy : public engine::Behaviour {
public:
    void DragonFly() {}

    static void reflect(engine::TypeBuilder<dragonDummy>& t);
};

}  // namespace game
