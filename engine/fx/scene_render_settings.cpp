/*
 * Gives the world's RenderSettings the sky, ambient light and fog of a scene, and opens them to
 * the reflection registry. awake() calls apply(), which passes the whole `look` on. The property
 * setters below only write into `look`, so a value changed after awake() is not passed on until
 * apply() is called again.
 */
#include "engine/fx/scene_render_settings.hpp"

#include "engine/core/world.hpp"
#include "engine/fx/fx_fields.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// One table serves the getter, the setter and the error text of "fog_mode". A mode without a row
// here would read back as an empty string and could not be set by name.
constexpr fx_fields::EnumName<FogMode> kFogModes[] = {{FogMode::Linear, "linear"},
                                                      {FogMode::Exponential, "exponential"},
                                                      {FogMode::ExponentialSquared, "exponential_squared"}};
}

void SceneRenderSettings::awake() { apply(); }

void SceneRenderSettings::apply() { world().system<RenderSettings>().apply(look, this); }

void SceneRenderSettings::reflect(TypeBuilder<SceneRenderSettings>& t) {
    // Fields of the SceneLook, reached through the component.
    using S = SceneRenderSettings;
    t.property<AssetRef<Material>>("sky", [](const S& s) { return s.look.sky; }, [](S& s, AssetRef<Material> m) { s.look.sky = std::move(m); });
    // The sky shown now, which game code may have changed since the scene
    // set it (read-only; `sky` is the scene's own).
    t.property<AssetRef<Material>>("shown_sky", [](const S& s) {
        // find_system can come back null; the property then reads as an empty reference instead of
        // failing.
        const auto* r = s.world().find_system<RenderSettings>();
        return r ? r->sky() : AssetRef<Material>();
    });
    t.property<Color>("ambient_color", [](const S& s) { return s.look.ambient_color; }, [](S& s, Color c) { s.look.ambient_color = c; });
    t.property<float>("ambient_intensity", [](const S& s) { return s.look.ambient_intensity; }, [](S& s, float v) { s.look.ambient_intensity = v; });
    t.property<bool>("fog", [](const S& s) { return s.look.fog; }, [](S& s, bool v) { s.look.fog = v; });
    t.property<Color>("fog_color", [](const S& s) { return s.look.fog_color; }, [](S& s, Color c) { s.look.fog_color = c; });
    fx_fields::checked<S, std::string>(
        t, "fog_mode",
        [](const S& s) {
            for (auto& n : kFogModes)
                if (n.value == s.look.fog_mode) return std::string(n.name);
            return std::string();
        },
        [](S& s, const std::string& v) -> std::string {
            // The match is exact, case included. An empty result means the value was stored;
            // otherwise the text tells which names are accepted and the old mode stays.
            for (auto& n : kFogModes)
                if (v == n.name) {
                    s.look.fog_mode = n.value;
                    return {};
                }
            return "unknown value \"" + v + "\" (" + fx_fields::names_of(kFogModes) + ")";
        });
    t.property<float>("fog_density", [](const S& s) { return s.look.fog_density; }, [](S& s, float v) { s.look.fog_density = v; });
    t.property<float>("fog_start", [](const S& s) { return s.look.fog_start; }, [](S& s, float v) { s.look.fog_start = v; });
    t.property<float>("fog_end", [](const S& s) { return s.look.fog_end; }, [](S& s, float v) { s.look.fog_end = v; });
}

}  // namespace engine
