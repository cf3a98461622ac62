#pragma once
// Shared by the navigation tests: small worlds built from ground planes and
// obstacle boxes, and helpers to run frames and read the log.
#include <algorithm>
#include <string>

#include "engine/core/world.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/nav/nav_types.hpp"

namespace navtest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

inline NavMeshSource& add_plane(World& w, const std::string& name, Vec3 center, float size_x, float size_z,
                                const std::string& area = "Walkable") {
    GameObject& g = w.create_object(name);
    g.transform().set_position(center);
    auto* s = g.add_component<NavMeshSource>();
    s->shape = "plane";
    s->size = {size_x, 0, size_z};
    s->area = area;
    return *s;
}

// A solid box standing on the ground at `base` (its bottom centre).
inline NavMeshSource& add_obstacle(World& w, const std::string& name, Vec3 base, Vec3 size) {
    GameObject& g = w.create_object(name);
    g.transform().set_position(base + Vec3{0, size.y * 0.5f, 0});
    auto* s = g.add_component<NavMeshSource>();
    s->shape = "box";
    s->size = size;
    s->walkable = false;
    return *s;
}

inline NavAgent& add_agent(World& w, const std::string& name, Vec3 at) {
    GameObject& g = w.create_object(name);
    g.transform().set_position(at);
    return *g.add_component<NavAgent>();
}

inline void run(World& w, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) w.step(kFrame);
}

// Runs frames until `done` holds or the time runs out; true if it held.
template <class F>
bool run_until(World& w, double max_seconds, F done) {
    const int frames = static_cast<int>(max_seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        w.step(kFrame);
        if (done()) return true;
    }
    return false;
}

inline float flat_distance(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.length(); }

inline int count_lines(World& w, LogLevel level) {
    const auto& lines = w.log().lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [level](const LogLine& l) { return l.level == level; }));
}

}  // namespace navtest
