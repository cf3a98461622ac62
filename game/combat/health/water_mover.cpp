#include "game/combat/health/water_mover.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/fx/renderer.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void WaterMover::update() {
    auto* renderer = get_component<engine::Renderer>();
    if (!renderer) return;
    engine::MaterialState& material = renderer->material();
    engine::Vec2 offset = material.main_texture_offset();
    // Kept within one texture width: the texture repeats, so nothing shows,
    // and the offset keeps its precision over a long level.
    offset.x = std::fmod(offset.x + kScrollPerSecond * static_cast<float>(world().time().delta), 1.0f);
    material.set_main_texture_offset(offset);
}

void WaterMover::reflect(engine::TypeBuilder<WaterMover>&) {}

}  // namespace game
