// Lights and the scene's render settings (sky, ambient light, fog).
#include <gtest/gtest.h>

#include "engine/fx/light.hpp"
#include "engine/fx/render_settings.hpp"
#include "engine/fx/scene_render_settings.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;

// Checks which lights the world's render settings list, how strongly a light reaches a point, and
// how a scene's sky, ambient colour and fog come and go with it. Lights and settings are mostly
// loaded from JSON text, then changed through components, registry fields or scene loads, and the
// same RenderSettings system is read again after each change. That system belongs to the world and
// outlives the scenes, so the tests keep one reference to it throughout.
TEST_F(FxContent, LightsAreListedWhileEnabledAndTheirIntensityIsAProperty) {
    ContentLibrary lib(root_);
    World w;
    ASSERT_EQ(load(w, lib, R"({"objects": [
        {"name": "Sun", "euler": [50, 0, 0], "components": [{"type": "Light", "fields": {"type": "directional"}}]},
        {"name": "Siren", "position": [0, 3, 0], "components": [
           {"type": "Light", "enabled": false, "fields": {"type": "spot", "intensity": 3, "range": 20,
                                                         "spot_angle": 60, "color": [1, 0, 0]}}]}]})"),
              "");
    auto& rs = w.system<RenderSettings>();
    Light* sun = w.find("Sun")->get_component<Light>();
    Light* siren = w.find("Siren")->get_component<Light>();
    // The siren is loaded with its component disabled, so only the sun is listed although both
    // lights exist.
    ASSERT_EQ(rs.lights().size(), 1u);
    EXPECT_EQ(rs.lights()[0], sun);
    EXPECT_EQ(siren->type, LightType::Spot);
    EXPECT_EQ(siren->color, Color(1, 0, 0));

    siren->set_enabled(true);  // the police lights switch on
    EXPECT_EQ(rs.lights().size(), 2u);
    // The console and the cop light's flashing write intensity by name.
    const FieldInfo* f = registry().find("Light")->field("intensity");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->get(*siren).equals(Value(3.0f)));
    // The setter returns an error text, and an empty one means success. It writes to the component
    // itself, so the plain member reads 0 right after.
    EXPECT_EQ(f->set(*siren, Value(0.0f)), "");
    EXPECT_FLOAT_EQ(siren->intensity, 0.0f);
    EXPECT_TRUE(registry().find("Light")->field("enabled")->get(*siren).equals(Value(true)));

    // Hiding the object takes its light out too.
    w.find("Siren")->set_active(false);
    EXPECT_EQ(rs.lights().size(), 1u);
    w.destroy(*w.find("Sun"));
    // The step lets the destruction finish before the list is read. The siren is still hidden, so
    // nothing remains.
    w.step(fxtest::kFrame);
    EXPECT_TRUE(rs.lights().empty());

    std::string err = load(w, lib, R"({"objects": [{"name": "L", "components": [
        {"type": "Light", "fields": {"type": "laser"}}]}]})");
    EXPECT_NE(err.find("/L: Light.type: unknown value \"laser\" (directional, point, spot)"), std::string::npos) << err;
}

TEST(Lights, ReachFadesWithDistanceAndStopsOutsideTheCone) {
    register_fx_types();
    World w;
    auto& g = w.create_object("Lamp");
    auto* l = g.add_component<Light>();
    l->intensity = 2;
    l->range = 10;
    EXPECT_FLOAT_EQ(l->intensity_at({0, 0, 0}), 2.0f);
    // Half the range leaves a quarter of the light, not half: 2 * (1 - 5 / 10)^2 = 0.5. At the
    // full range of 10 it reaches exactly zero.
    EXPECT_FLOAT_EQ(l->intensity_at({5, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(l->intensity_at({0, 10, 0}), 0.0f);
    l->type = LightType::Spot;
    l->spot_angle = 40;  // 20 degrees either side of forward (+z)
    EXPECT_GT(l->intensity_at({0, 0, 5}), 0.0f);
    EXPECT_GT(l->intensity_at({1.5f, 0, 5}), 0.0f);  // about 17 degrees off
    // This point is about 5.6 units away, well within the range of 10, so the zero comes from the
    // cone and not from distance.
    EXPECT_EQ(l->intensity_at({2.5f, 0, 5}), 0.0f);  // about 27 degrees off
    l->type = LightType::Directional;
    // A directional light ignores both range and position: 1000 units is far beyond the range of
    // 10 and the intensity is still full.
    EXPECT_FLOAT_EQ(l->intensity_at({0, 1000, 0}), 2.0f);
}

TEST_F(FxContent, SceneSettingsApplyOnLoadAndGoWithTheirScene) {
    write("assets/materials/Night.json", R"({"shader": "sky", "color": [0.1, 0.1, 0.3]})");
    write("assets/materials/Planet.json", R"({"shader": "sky"})");
    write("scenes/City.json", R"({"objects": [{"name": "Settings", "components": [
        {"type": "SceneRenderSettings", "fields": {"sky": "Night", "ambient_color": [0.3, 0.3, 0.4],
            "fog": true, "fog_mode": "linear", "fog_start": 10, "fog_end": 110}}]}]})");
    write("scenes/Menu.json", R"({"objects": [{"name": "Menu"}]})");
    ContentLibrary lib(root_);
    World w;
    // The world loads scenes by name from this source, so it has to be set before the first
    // load_scene_now.
    w.set_scene_source(&lib);
    ASSERT_EQ(w.load_scene_now("City"), "");
    auto& rs = w.system<RenderSettings>();
    ASSERT_TRUE(rs.sky());
    EXPECT_EQ(rs.sky()->name(), "Night");
    EXPECT_EQ(rs.sky()->desc().shader, ShaderKind::Sky);
    EXPECT_EQ(rs.look.ambient_color, Color(0.3f, 0.3f, 0.4f));
    EXPECT_TRUE(rs.look.fog);
    // Linear fog is the fraction of the way from start to end: (60 - 10) / (110 - 10) = 0.5.
    // Distances outside that span clamp, 5 to none and 500 to full.
    EXPECT_FLOAT_EQ(rs.fog_amount(60), 0.5f);
    EXPECT_FLOAT_EQ(rs.fog_amount(5), 0.0f);
    EXPECT_FLOAT_EQ(rs.fog_amount(500), 1.0f);

    // Game code changes the sky at run time (the dragon's planet trip).
    rs.set_sky(AssetRef<Material>(std::dynamic_pointer_cast<const Material>(lib.find_asset(AssetKind::Material, "Planet"))));
    EXPECT_EQ(rs.sky()->name(), "Planet");

    // A scene without settings has the default look.
    ASSERT_EQ(w.load_scene_now("Menu"), "");
    // The sky set at run time goes as well, not just the one the scene file named.
    EXPECT_FALSE(rs.sky());
    EXPECT_FALSE(rs.look.fog);
    EXPECT_FLOAT_EQ(rs.fog_amount(500), 0.0f);
    ASSERT_EQ(w.load_scene_now("City"), "");
    // Loading the scene again applies its file afresh, so the earlier switch to Planet leaves no
    // trace.
    EXPECT_EQ(rs.sky()->name(), "Night");

    std::string err = load(w, lib, R"({"objects": [{"name": "S", "components": [
        {"type": "SceneRenderSettings", "fields": {"fog_mode": "thick"}}]}]})");
    EXPECT_NE(err.find("/S: SceneRenderSettings.fog_mode: unknown value \"thick\" (linear, exponential"),
              std::string::npos)
        << err;
}

}  // namespace
