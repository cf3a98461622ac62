/*
 * Works out fog from the current look, keeps the light list free of duplicates, and drops its
 * pointers to lights and to the look's source when those are destroyed.
 */
#include "engine/fx/render_settings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/fx/light.hpp"

namespace engine {

float RenderSettings::fog_amount(float distance) const {
    if (!look.fog || distance <= 0) return 0;
    switch (look.fog_mode) {
        case FogMode::Linear: {
            // An empty range would divide by zero below, so it becomes a step at fog_end.
            if (look.fog_end <= look.fog_start) return distance >= look.fog_end ? 1.0f : 0.0f;
            return std::clamp((distance - look.fog_start) / (look.fog_end - look.fog_start), 0.0f, 1.0f);
        }
        case FogMode::Exponential: return 1 - std::exp(-look.fog_density * distance);
        case FogMode::ExponentialSquared: {
            // At density 0.01 and distance 50, k is 0.5 and the fog about 0.22.
            float k = look.fog_density * distance;
            return 1 - std::exp(-k * k);
        }
    }
    return 0;
}

void RenderSettings::add_light(Light& l) {
    if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}

void RenderSettings::remove_light(Light& l) { lights_.erase(std::remove(lights_.begin(), lights_.end(), &l), lights_.end()); }

void RenderSettings::apply(const SceneLook& l, const Component* source) {
    look = l;
    source_ = source;
}

void RenderSettings::component_destroyed(Component& c) {
    if (auto* l = component_cast<Light>(&c)) remove_light(*l);
    // Changes made to look since apply() are lost here too.
    if (&c == source_) {
        look = SceneLook{};
        source_ = nullptr;
    }
}

}  // namespace engine
