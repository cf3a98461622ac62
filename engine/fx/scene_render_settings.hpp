#pragma once
// A scene's sky, ambient light and fog, as designer data. Put one in a scene;
// when it is created it applies its values to the world's RenderSettings.
#include "engine/core/component.hpp"
#include "engine/fx/render_settings.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class SceneRenderSettings : public Component {
public:
    SceneLook look;

    void awake() override;
    // Applies the values again (after code changed them).
    void apply();

    static void reflect(TypeBuilder<SceneRenderSettings>& t);
};

}  // namespace engine
