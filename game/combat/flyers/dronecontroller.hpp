#pragma once
// A marker the scenes put on drone bodies; it has no fields and does nothing.
// The drones that fight are Enemy_Controller drones led by DRONEScONTROLLER.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class dronecontroller : public engine::Behaviour {
public:
    static void reflect(engine::TypeBuilder<dronecontroller>& t);
};

}  // namespace game
