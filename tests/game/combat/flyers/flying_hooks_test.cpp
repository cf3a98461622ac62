// The small hooks of the flying forms: the eagle's attack trigger and wing
// call, and the air stream's texture scroll every 0.1 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/audio/tracking_mixer.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "game/combat/flyers/air_effect_script.hpp"
#include "game/combat/flyers/eaglecontroller.hpp"
#include "game/game_types.hpp"
#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;

// Steps a world by hand at 60 frames a second and checks two scripts through the components they
// drive. The eagle's two methods are called directly, and their effect is read from the animator's
// parameter and the audio system's count of playing clips. The air stream is left to its own
// repeating timer, and the test watches the material offset as simulated time passes. Types must
// be registered before a component is added, which the fixture does.
constexpr double kFrame = 1.0 / 60.0;

// Runs whole frames only, so the end can overshoot by part of a frame: 0.09 s takes six frames,
// 0.1 s. The 1e-9 keeps rounding in the summed time from adding one more.
void run_for(World& w, double seconds) {
    const double until = w.time().now + seconds;
    while (w.time().now + 1e-9 < until) w.step(kFrame);
}

struct Hooks : ::testing::Test {
    World w;
    Hooks() { game::register_game_types(); }
};

TEST_F(Hooks, TheEagleAttacksOnItsTriggerAndCallsOnItsWingBeat) {
    GameObject& eagle = w.create_object("Eagle");
    auto* anim = eagle.add_component<Animator>();
    anim->set_controller(AssetRef<AnimatorController>(animtest::parse<AnimatorController>(R"({
      "parameters": [{"name": "Attack", "type": "trigger"}],
      "layers": [{"name": "Base", "default": "Fly",
                  "states": [{"name": "Fly", "clip": {"length": 1, "loop": true}}]}]})")));
    auto* aud = eagle.add_component<AudioSource>();
    // Keeps the source from starting by itself, so only the two wing calls can be counted.
    aud->play_on_awake = false;
    auto* e = eagle.add_component<game::eaglecontroller>();
    e->Anim = anim;
    e->Aud = aud;
    ToneDesc d;
    d.length = 1;
    d.sample_rate = 8000;
    e->FlySound = AssetRef<AudioClip>(generate_clip("EagleCall", d));
    w.step(kFrame);
    e->AttackAnim();
    // Read before another frame runs; the controller has no transition that could use the trigger
    // up.
    EXPECT_TRUE(anim->param("Attack").as_bool());
    e->EagleFly();
    e->EagleFly();
    // The clip lasts 1 s and no time passes between the calls, so 2 means the second overlaps the
    // first instead of cutting it off.
    EXPECT_EQ(w.system<AudioSystem>().tracking().playing_count("EagleCall"), 2);
    // Without its references it does nothing.
    e->Anim = nullptr;
    e->Aud = nullptr;
    e->AttackAnim();
    e->EagleFly();
}

TEST_F(Hooks, TheAirStreamScrollsItsTextureBySpeedEveryTenthOfASecond) {
    GameObject& stream = w.create_object("AirStream");
    auto* r = stream.add_component<MeshRenderer>();
    r->material().set_main_texture_offset({0.4f, 0.1f});
    auto* air = stream.add_component<game::AirEffectScript>();
    air->speed = 0.25f;
    run_for(w, 0.09);
    EXPECT_EQ(r->material().main_texture_offset(), (Vec2{0.4f, 0.1f}));
    run_for(w, 0.02);
    // A scroll writes x as 0 rather than keeping the 0.4 set above; only y builds on its old
    // value, 0.1 + 0.25 = 0.35.
    EXPECT_NEAR(r->material().main_texture_offset().x, 0, 1e-6);
    EXPECT_NEAR(r->material().main_texture_offset().y, 0.35f, 1e-5);
    run_for(w, 0.2);
    EXPECT_NEAR(r->material().main_texture_offset().y, 0.85f, 1e-5);
    // Past a whole texture height it comes round again, which looks the same.
    run_for(w, 0.1);
    EXPECT_NEAR(r->material().main_texture_offset().y, 0.1f, 1e-5);
}

TEST_F(Hooks, AnAirStreamWithoutARendererOnlyTicks) {
    GameObject& stream = w.create_object("AirStream");
    stream.add_component<game::AirEffectScript>()->speed = 1;
    run_for(w, 0.5);
    // The timer must survive ticks that find no renderer, not stop at the first.
    EXPECT_TRUE(stream.get_component<game::AirEffectScript>()->is_invoking("ScrollTexture"));
}

}  // namespace
