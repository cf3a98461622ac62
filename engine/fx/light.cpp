/*
 * Computes how strongly a light reaches a world point and keeps the scene's light list in step
 * with which lights are enabled. Enabling adds the light to the world's RenderSettings by
 * reference and disabling takes it out again.
 */
#include "engine/fx/light.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/fx/fx_fields.hpp"
#include "engine/fx/render_settings.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
constexpr fx_fields::EnumName<LightType> kTypes[] = {
    {LightType::Directional, "directional"}, {LightType::Point, "point"}, {LightType::Spot, "spot"}};
constexpr fx_fields::EnumName<LightShadows> kShadows[] = {
    {LightShadows::None, "none"}, {LightShadows::Hard, "hard"}, {LightShadows::Soft, "soft"}};
}  // namespace

Vec3 Light::direction() const { return transform().forward(); }

// With intensity 2 and range 10, a point 5 units away has k = 0.5 and gets 2 * 0.25 = 0.5.
float Light::intensity_at(Vec3 point) const {
    if (type == LightType::Directional) return intensity;
    Vec3 to = point - transform().position();
    float d = to.length();
    // Returning here on a zero range also protects the division by range below.
    if (range <= 0 || d >= range) return 0;
    // At the light's own position there is no direction to measure, so the cone test is skipped.
    if (type == LightType::Spot && d > 1e-6f && angle_between(to, direction()) > spot_angle * 0.5f) return 0;
    // Smooth falloff: full at the light, none at the edge of its range.
    float k = 1 - d / range;
    return intensity * k * k;
}

void Light::on_enable() { world().system<RenderSettings>().add_light(*this); }

void Light::on_disable() { world().system<RenderSettings>().remove_light(*this); }

void Light::reflect(TypeBuilder<Light>& t) {
    fx_fields::named_enum(t, "type", &Light::type, kTypes);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
    t.field("spot_angle", &Light::spot_angle);
    fx_fields::named_enum(t, "shadows", &Light::shadows, kShadows);
    t.field("culling_mask", &Light::culling_mask);
}

}  // namespace engine
