#pragma once
// Placed on objects in the scenes; it has no logic of its own.
#include "engine/core/component.hpp"

namespace game {

class ObjectSpawner : public engine::Behaviour {};

}  // namespace game
