#pragma once
// Shared by the animation tests: a behaviour that records every operation a
// clip event calls on it as "<op>@<frame>", and helpers to make controllers
// and clips from JSON text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_asset_loader.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"

namespace animtest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

class EventLog : public Behaviour {
public:
    std::vector<std::string> calls;
    // Also written here when set: outlives the behaviour.
    std::vector<std::string>* sink = nullptr;
    // Run from inside an event, to act in the middle of an evaluation.
    std::function<void(EventLog&)> on_act;

    void Hit() { note("Hit"); }
    void Other() { note("Other"); }
    void Count(int n) { note("Count" + std::to_string(n)); }
    void Act() {
        note("Act");
        if (on_act) on_act(*this);
    }
    void OnAnimatorIK(int layer) { note("IK" + std::to_string(layer)); }

    [[nodiscard]] int count(const std::string& op) const {
        int n = 0;
        for (auto& c : calls)
            if (c.substr(0, c.find('@')) == op) ++n;
        return n;
    }

private:
    void note(const std::string& op) {
        calls.push_back(op + "@" + std::to_string(time().frame));
        if (sink) sink->push_back(calls.back());
    }
};

inline void register_types() {
    register_engine_types();
    register_anim_types();
    registry().add<EventLog, Behaviour>("AnimTest_EventLog", [](TypeBuilder<EventLog>& t) {
        t.op("Hit", &EventLog::Hit);
        t.op("Other", &EventLog::Other);
        t.op("Count", &EventLog::Count);
        t.op("Act", &EventLog::Act);
        t.op("OnAnimatorIK", &EventLog::OnAnimatorIK);
    });
}

// Parses an animation asset, failing the test on an error.
template <class T>
std::shared_ptr<const T> parse(const std::string& text, const AnimationAssetLookup& lookup = {}) {
    std::string err;
    auto a = parse_animation_asset("test", "test.json", text, lookup, err);
    EXPECT_EQ(err, "");
    auto t = std::dynamic_pointer_cast<const T>(a);
    EXPECT_NE(t, nullptr);
    return t;
}

inline void run_frames(World& w, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

// An object with an EventLog and an Animator running `controller_json`.
struct Rig {
    GameObject* obj = nullptr;
    EventLog* log = nullptr;
    Animator* anim = nullptr;
};

inline Rig make_rig(World& w, const std::string& controller_json, const std::string& name = "Robot") {
    Rig r;
    r.obj = &w.create_object(name);
    r.log = r.obj->add_component<EventLog>();
    r.anim = r.obj->add_component<Animator>();
    r.anim->set_controller(AssetRef<AnimatorController>(parse<AnimatorController>(controller_json)));
    return r;
}

}  // namespace animtest
