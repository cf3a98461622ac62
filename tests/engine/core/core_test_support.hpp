#pragma once
// Shared by the platform-core tests: a behaviour that writes each of its
// moments to the world's log, so the order of moments across objects can be
// read back as one list, plus small helpers to step and read that list.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace coretest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// Logs "<object>.<label> <moment>" for every moment; counts them too.
// The label comes through the constructor so even awake is told apart.
class Trace : public Behaviour {
public:
    Trace() = default;
    explicit Trace(std::string l) : label(std::move(l)) {}

    std::string label = "t";
    int awakes = 0, enables = 0, disables = 0, starts = 0, updates = 0, lates = 0, fixeds = 0, destroys = 0;
    int marks = 0;
    // Run after the moment is logged, to act from inside the frame.
    std::function<void(Trace&)> on_start, on_update;

    void awake() override { ++awakes; say("awake"); }
    void on_enable() override { ++enables; say("enable"); }
    void on_disable() override { ++disables; say("disable"); }
    void start() override {
        ++starts;
        say("start");
        if (on_start) on_start(*this);
    }
    void update() override {
        ++updates;
        say("update");
        if (on_update) on_update(*this);
    }
    void late_update() override { ++lates; say("late"); }
    void fixed_update() override { ++fixeds; say("fixed"); }
    void on_destroy() override { ++destroys; say("destroy"); }
    void Mark() {
        ++marks;
        say("mark");
    }

    [[nodiscard]] std::string id() const { return game_object().name() + "." + label; }

private:
    void say(const char* moment) { log_info(id() + " " + moment); }
};

inline void register_types() {
    register_engine_types();
    fixture::register_fixture_types();
    registry().add<Trace, Behaviour>("CoreTest_Trace", [](TypeBuilder<Trace>& t) {
        t.field("label", &Trace::label);
        t.op("Mark", &Trace::Mark);
    });
}

inline void run_frames(World& w, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

// The info lines of the log, optionally only those whose moment (the word
// after the last space) is one of `moments`.
inline std::vector<std::string> journal(World& w, std::initializer_list<std::string_view> moments = {}) {
    std::vector<std::string> out;
    for (const auto& line : w.log().lines()) {
        if (line.level != LogLevel::Info) continue;
        if (moments.size() != 0) {
            auto sp = line.text.rfind(' ');
            std::string_view m = sp == std::string::npos ? std::string_view(line.text)
                                                         : std::string_view(line.text).substr(sp + 1);
            if (std::find(moments.begin(), moments.end(), m) == moments.end()) continue;
        }
        out.push_back(line.text);
    }
    return out;
}

inline std::size_t count_level(World& w, LogLevel level) {
    const auto& lines = w.log().lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [level](const LogLine& l) { return l.level == level; }));
}

}  // namespace coretest
