// Particle effects: playing, stopping, emission, bursts and the simulation
// over scaled time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/particle_effect.hpp"
#include "engine/fx/particle_simulation.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;
using fxtest::run_frames;

// Frames of 1/64 s and 16 particles a second make every count exact: a
// particle every 4 frames, and a 1 s lifetime is 64 frames.
constexpr double kDt = 1.0 / 64;
void frames(World& w, int n) { run_frames(w, n, kDt); }

// One effect on its own object, set up in code with play_on_awake off so
// each test decides when it plays.
class Effect : public ::testing::Test {
protected:
    void SetUp() override {
        register_fx_types();
        obj_ = &w_.create_object("Sparks");
        fx_ = make(*obj_);
    }
    static ParticleEffect* make(GameObject& g) {
        // play_on_awake is read when the effect is enabled: add it to an
        // inactive object and switch that off before activating.
        g.set_active(false);
        auto* e = g.add_component<ParticleEffect>();
        e->play_on_awake = false;
        e->rate_over_time = 16;
        e->start_lifetime = 1;
        e->start_speed = 1;
        g.set_active(true);
        return e;
    }
    World w_;
    GameObject* obj_ = nullptr;
    ParticleEffect* fx_ = nullptr;
};

TEST_F(Effect, PlaysEmitsAndAfterStopIsPlayingUntilTheLastParticleDies) {
    EXPECT_FALSE(fx_->is_playing());
    frames(w_, 10);
    EXPECT_EQ(fx_->particle_count(), 0);

    fx_->play();
    EXPECT_TRUE(fx_->is_playing());
    EXPECT_TRUE(fx_->is_emitting());
    frames(w_, 32);  // half a second
    EXPECT_EQ(fx_->particle_count(), 8);
    frames(w_, 96);  // lifetime 1 s: as many die as are born
    EXPECT_EQ(fx_->particle_count(), 16);

    fx_->stop();
    EXPECT_FALSE(fx_->is_emitting());
    EXPECT_TRUE(fx_->is_playing());
    frames(w_, 32);
    EXPECT_TRUE(fx_->is_playing());
    EXPECT_EQ(fx_->particle_count(), 8);  // the younger half lives on
    frames(w_, 32);
    EXPECT_EQ(fx_->particle_count(), 0);
    EXPECT_FALSE(fx_->is_playing());
    EXPECT_TRUE(fx_->is_stopped());

    // Playing again starts a new cycle.
    fx_->play();
    frames(w_, 6);
    EXPECT_EQ(fx_->particle_count(), 1);
}

TEST_F(Effect, StopAndClearEndsAtOnce) {
    fx_->play();
    frames(w_, 32);
    ASSERT_EQ(fx_->particle_count(), 8);
    fx_->stop(true, StopMode::EmittingAndClear);
    EXPECT_FALSE(fx_->is_playing());
    EXPECT_EQ(fx_->particle_count(), 0);
    frames(w_, 32);
    EXPECT_EQ(fx_->particle_count(), 0);

    // clear() alone keeps a playing effect playing.
    fx_->play();
    frames(w_, 32);
    fx_->clear();
    EXPECT_EQ(fx_->particle_count(), 0);
    EXPECT_TRUE(fx_->is_playing());
    frames(w_, 12);
    EXPECT_EQ(fx_->particle_count(), 3);
}

TEST_F(Effect, EmissionOffStopsNewParticlesWhileTheEffectKeepsPlaying) {
    fx_->play();
    frames(w_, 64);
    fx_->emission_enabled = false;
    EXPECT_FALSE(fx_->is_emitting());
    frames(w_, 64);
    EXPECT_EQ(fx_->particle_count(), 0);
    EXPECT_TRUE(fx_->is_playing());  // a looping effect with emission off still plays
    fx_->emission_enabled = true;
    frames(w_, 32);
    EXPECT_EQ(fx_->particle_count(), 8);
}

TEST_F(Effect, BurstsFireOncePerCycle) {
    fx_->rate_over_time = 0;
    fx_->duration = 1;
    fx_->start_lifetime = 10;
    fx_->bursts = {{0, 30}, {0.5f, 5}};
    fx_->play();
    frames(w_, 1);
    EXPECT_EQ(fx_->particle_count(), 30);
    frames(w_, 31);  // up to 0.5 s, not past it
    EXPECT_EQ(fx_->particle_count(), 30);
    frames(w_, 1);
    EXPECT_EQ(fx_->particle_count(), 35);
    frames(w_, 32);  // into the next cycle: its burst at 0
    EXPECT_EQ(fx_->particle_count(), 65);
    // A long frame crossing two cycles fires every burst it passes.
    w_.step(2.0);
    EXPECT_EQ(fx_->particle_count(), 65 + 2 * 35);
}

TEST_F(Effect, StartDelayHoldsEmissionBack) {
    fx_->start_delay = 0.25f;
    fx_->play();
    frames(w_, 16);
    EXPECT_EQ(fx_->particle_count(), 0);
    EXPECT_TRUE(fx_->is_playing());
    frames(w_, 4);
    EXPECT_EQ(fx_->particle_count(), 1);
}

TEST_F(Effect, NonLoopingEffectEndsAndRunsItsStopAction) {
    fx_->looping = false;
    fx_->duration = 0.5f;
    fx_->start_lifetime = 0.25f;
    fx_->stop_action = StopAction::Destroy;
    fx_->play();
    frames(w_, 32);
    EXPECT_EQ(fx_->particle_count(), 4);  // born in the last quarter second
    EXPECT_FALSE(fx_->is_emitting());     // the duration is over
    EXPECT_TRUE(fx_->is_playing());
    Ref<GameObject> obj(obj_);
    frames(w_, 15);
    EXPECT_TRUE(obj);
    frames(w_, 1);
    EXPECT_FALSE(obj);  // destroyed as its last particle died
}

TEST_F(Effect, MaxParticlesCapsEmission) {
    fx_->max_particles = 7;
    fx_->bursts = {{0, 100}};
    fx_->play();
    frames(w_, 5);
    EXPECT_EQ(fx_->particle_count(), 7);
    fx_->emit(5);
    EXPECT_EQ(fx_->particle_count(), 7);
}

TEST_F(Effect, RunsOnScaledTimeUnlessToldOtherwise) {
    fx_->play();
    frames(w_, 32);
    float age = fx_->particles().front().age;
    w_.set_time_scale(0);
    frames(w_, 64);
    EXPECT_EQ(fx_->particle_count(), 8);
    EXPECT_FLOAT_EQ(fx_->particles().front().age, age);
    EXPECT_TRUE(fx_->is_playing());

    fx_->unscaled_time = true;
    frames(w_, 8);
    EXPECT_FLOAT_EQ(fx_->particles().front().age, age + 8 / 64.0f);
    EXPECT_EQ(fx_->particle_count(), 10);
}

TEST_F(Effect, PauseFreezesAndPlayResumes) {
    fx_->play();
    frames(w_, 32);
    fx_->pause();
    EXPECT_FALSE(fx_->is_playing());
    EXPECT_TRUE(fx_->is_paused());
    frames(w_, 64);
    EXPECT_EQ(fx_->particle_count(), 8);
    fx_->play();
    EXPECT_TRUE(fx_->is_playing());
    EXPECT_FLOAT_EQ(fx_->time(), 0.5f);  // carries on where it was
    frames(w_, 4);
    EXPECT_EQ(fx_->particle_count(), 9);
}

TEST_F(Effect, ParticlesFallUnderGravityAndFollowALocalSpaceEffect) {
    fx_->shape = EmitShape::Point;
    fx_->start_speed = 2;  // along +z
    fx_->gravity_modifier = 1;
    fx_->start_lifetime = 5;
    fx_->emit(1);
    EXPECT_TRUE(fx_->is_playing());
    frames(w_, 64);
    ASSERT_EQ(fx_->particle_count(), 1);
    const Particle& p = fx_->particles().front();
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3);
    EXPECT_NEAR(p.position.z, 2.0f, 1e-3);
    // Stepped once a frame: within a frame's worth of the exact fall.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 9.81f / 64);
    // Local space: moving the effect moves its particles.
    Vec3 before = fx_->world_position(p);
    obj_->transform().set_position({100, 0, 0});
    EXPECT_NEAR(fx_->world_position(p).x, before.x + 100, 1e-3);
    EXPECT_TRUE(fx_->bounds().contains(fx_->world_position(p)));
    // World space: they stay where they were emitted.
    fx_->clear();
    fx_->world_space = true;
    fx_->gravity_modifier = 0;
    fx_->emit(1);
    obj_->transform().set_position({-50, 0, 0});
    EXPECT_NEAR(fx_->world_position(fx_->particles().front()).x, 100, 1e-3);
}

TEST_F(Effect, ShapesKeepParticlesInsideTheirVolume) {
    struct Case {
        EmitShape shape;
        float max_radius;
    };
    for (Case c : {Case{EmitShape::Sphere, 2}, Case{EmitShape::Hemisphere, 2}, Case{EmitShape::Cone, 2},
                   Case{EmitShape::Box, std::sqrt(3.0f)}}) {
        fx_->clear();
        fx_->shape = c.shape;
        fx_->shape_radius = 2;
        fx_->shape_size = {2, 2, 2};
        fx_->shape_angle = 30;
        fx_->start_speed = 1;
        fx_->emit(200);
        for (const Particle& p : fx_->particles()) {
            EXPECT_LE(p.position.length(), c.max_radius + 1e-4f) << static_cast<int>(c.shape);
            if (c.shape == EmitShape::Hemisphere || c.shape == EmitShape::Cone) {
                EXPECT_GE(p.velocity.z, 0.0f);
            }
            if (c.shape == EmitShape::Cone) {
                EXPECT_LE(angle_between(p.velocity, Vec3::forward()), 30.0f + 1e-3f);
            }
        }
    }
}

TEST(Particles, SameSeedSameParticles) {
    register_fx_types();
    auto run = [] {
        World w;
        auto& g = w.create_object("Fx");
        auto* e = g.add_component<ParticleEffect>();
        e->start_speed = 1;
        e->start_speed_max = 4;
        e->shape = EmitShape::Sphere;
        run_frames(w, 30);
        std::vector<float> xs;
        for (auto& p : e->particles()) xs.push_back(p.position.x);
        return xs;
    };
    auto a = run();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}

TEST(Particles, PlayActsOnChildEffectsAndWarnsWhenInactive) {
    register_fx_types();
    World w;
    auto& root = w.create_object("Explosion");
    auto& smoke = w.create_object("Smoke", &root.transform());
    root.set_active(false);
    auto* a = root.add_component<ParticleEffect>();
    auto* b = smoke.add_component<ParticleEffect>();
    a->play_on_awake = b->play_on_awake = false;
    root.set_active(true);
    a->play();
    EXPECT_TRUE(a->is_playing());
    EXPECT_TRUE(b->is_playing());
    a->stop(false, StopMode::EmittingAndClear);
    EXPECT_FALSE(a->is_playing());
    EXPECT_TRUE(b->is_playing());

    // Deactivating stops and clears; play() on the inactive effect is ignored.
    run_frames(w, 10);
    smoke.set_active(false);
    EXPECT_FALSE(b->is_playing());
    EXPECT_EQ(b->particle_count(), 0);
    w.log().clear();
    b->play(false);
    EXPECT_FALSE(b->is_playing());
    ASSERT_EQ(w.log().lines().size(), 1u);
    EXPECT_NE(w.log().lines()[0].text.find("/Explosion/Smoke: play() ignored"), std::string::npos);
}

TEST_F(FxContent, PlayOnAwakeDecidesWhetherASpawnedOrReactivatedEffectPlays) {
    write("templates/Boom.json", R"({"root": {"name": "Boom", "components": [
        {"type": "ParticleEffect", "fields": {"bursts": [[0, 12]], "rate_over_time": 0}}]}})");
    write("templates/Quiet.json", R"({"root": {"name": "Quiet", "components": [
        {"type": "ParticleEffect", "fields": {"play_on_awake": false, "shape": "sphere"}}]}})");
    ContentLibrary lib(root_);
    World w;
    struct Case {
        const char* name;
        bool plays;
    };
    for (Case c : {Case{"Boom", true}, Case{"Quiet", false}}) {
        GameObject* g = w.instantiate(*lib.find_template(c.name), {0, 5, 0}, {});
        ASSERT_NE(g, nullptr);
        auto* e = g->get_component<ParticleEffect>();
        // Before the call returned.
        EXPECT_EQ(e->is_playing(), c.plays) << c.name;
        w.step(fxtest::kFrame);
        EXPECT_EQ(e->particle_count(), c.plays ? 12 : 0) << c.name;
        // Switched off and on again (a transformation effect is reused so).
        g->set_active(false);
        EXPECT_FALSE(e->is_playing());
        g->set_active(true);
        EXPECT_EQ(e->is_playing(), c.plays) << c.name;
        // The console reads is_playing by name.
        const FieldInfo* f = registry().find("ParticleEffect")->field("is_playing");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->get(*e).equals(Value(c.plays)));
    }
}

TEST_F(FxContent, ParticleEffectOperationsCanBeBound) {
    ContentLibrary lib(root_);
    World w;
    ASSERT_EQ(load(w, lib, R"({"objects": [{"name": "Fx", "components": [
        {"type": "ParticleEffect", "fields": {"play_on_awake": false, "stop_action": "disable"}}]}]})"),
              "");
    auto* e = w.find("Fx")->get_component<ParticleEffect>();
    EXPECT_EQ(e->stop_action, StopAction::Disable);
    EXPECT_EQ(send_message(e->game_object(), "Play"), 1);
    EXPECT_TRUE(e->is_playing());
    EXPECT_EQ(send_message(e->game_object(), "Emit", Value(3)), 1);
    w.step(fxtest::kFrame);
    EXPECT_GE(e->particle_count(), 3);
    std::string err = load(w, lib, R"({"objects": [{"name": "Bad", "components": [
        {"type": "ParticleEffect", "fields": {"shape": "donut"}}]}]})");
    EXPECT_NE(err.find("/Bad: ParticleEffect.shape: unknown value \"donut\" (point, sphere"), std::string::npos) << err;
}

}  // namespace
