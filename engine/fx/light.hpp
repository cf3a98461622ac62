#pragma once
// A light source. While enabled on an active object it is in the scene's
// light list (RenderSettings::lights) that the frontend lights with.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    // Reach of a point or spot light, in world units.
    float range = 10;
    // Full cone angle of a spot light, in degrees.
    float spot_angle = 30;
    LightShadows shadows = LightShadows::None;
    // Bit n lights layer n.
    int culling_mask = -1;

    // The light's direction (its forward axis), for directional and spot lights.
    [[nodiscard]] Vec3 direction() const;
    // How strongly the light reaches `point` (0..intensity): directional
    // lights reach everywhere; point and spot lights fade to 0 at `range`,
    // and a spot light gives 0 outside its cone.
    [[nodiscard]] float intensity_at(Vec3 point) const;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
