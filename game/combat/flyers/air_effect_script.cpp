#include "game/combat/flyers/air_effect_script.hpp"

#include <cmath>

#include "engine/fx/renderer.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void AirEffectScript::start() { invoke_repeating("ScrollTexture", kStep, kStep); }

void AirEffectScript::ScrollTexture() {
    auto* renderer = get_component<engine::Renderer>();
    if (!renderer) return;
    engine::MaterialState& material = renderer->material();
    // Kept within one texture height: the texture repeats, so nothing shows,
    // and the offset keeps its precision over a long flight.
    const float y = std::fmod(material.main_texture_offset().y + speed, 1.0f);
    material.set_main_texture_offset({0, y});
}

void AirEffectScript::reflect(engine::TypeBuilder<AirEffectScript>& t) {
    t.field("speed", &AirEffectScript::speed);
    t.op("ScrollTexture", &AirEffectScript::ScrollTexture);
}

}  // namespace game
