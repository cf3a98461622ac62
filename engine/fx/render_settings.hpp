#pragma once
// The scene's look that belongs to no single object: the sky, the ambient
// light and the fog, plus the list of live lights. A scene sets these with a
// SceneRenderSettings component; game code changes them here at run time
// (the sky changers, the dragon's planet trip).
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"

namespace engine {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Everything a scene can set, with the look of a scene that sets nothing.
struct SceneLook {
    AssetRef<Material> sky;  // none: the camera's background colour shows
    Color ambient_color{0.21f, 0.23f, 0.26f, 1};
    float ambient_intensity = 1;
    bool fog = false;
    Color fog_color{0.5f, 0.5f, 0.5f, 1};
    FogMode fog_mode = FogMode::ExponentialSquared;
    float fog_density = 0.01f;
    float fog_start = 0;
    float fog_end = 300;
};

class RenderSettings final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "render settings"; }
    explicit RenderSettings(World& world) : world_(world) {}

    [[nodiscard]] World& world() const { return world_; }

    SceneLook look;

    [[nodiscard]] const AssetRef<Material>& sky() const { return look.sky; }
    void set_sky(AssetRef<Material> m) { look.sky = std::move(m); }
    // How much fog is between the camera and a point `distance` away (0..1).
    [[nodiscard]] float fog_amount(float distance) const;

    // Enabled lights on active objects, in the order they were enabled (a
    // light destroyed this frame stays until the frame's end: test
    // is_destroyed()).
    [[nodiscard]] const std::vector<Light*>& lights() const { return lights_; }
    void add_light(Light& l);
    void remove_light(Light& l);

    // Applied by a scene's settings component; when that component goes with
    // its scene, the look returns to the defaults unless another scene's
    // settings have been applied since.
    void apply(const SceneLook& l, const Component* source);
    void component_destroyed(Component& c) override;

private:
    World& world_;
    std::vector<Light*> lights_;
    const Component* source_ = nullptr;
};

}  // namespace engine
