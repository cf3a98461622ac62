#pragma once
// A plain shared record, created on first use and kept for the life of the
// process: where the last character died.
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace game {

struct GameManager {
    engine::Vec3 is_old_position{};
    engine::Ref<engine::GameObject> _parent;  // not used

    static GameManager& Instance();
};

}  // namespace game
