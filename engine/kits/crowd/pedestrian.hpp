#pragma once
// A civilian walking a PedestrianPath on the navigation mesh, through the
// NavAgent on its object (added if missing). It starts at the waypoint
// nearest to where it stands and walks the route from there, keeping its own
// speed and lane (drawn from the world's random source before its first
// frame).
//
// This is the controller the game switches off when a civilian is run over,
// shot or lifted: switched off, the agent halts where it stands and gets no
// further destinations; switched on, the walker heads for the waypoint
// nearest to it again. A walker off the mesh, without a path, or whose
// agent is switched off waits and retries now and then.
//
// An Animator on the object gets `speed_parameter` each frame: the walking
// speed for a float parameter, whether it walks for a bool one.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/kits/crowd/pedestrian_path.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class NavAgent;
class Animator;

class Pedestrian : public Behaviour {
public:
    // Designer-set.
    Ref<PedestrianPath> path;
    // Walking speed in m/s, drawn per walker in [min_speed, max_speed].
    float min_speed = 1.0f;
    float max_speed = 1.6f;
    // How near (on the ground plane) a waypoint counts as reached; generous
    // enough that walkers round a waypoint instead of braking at it.
    float reach_distance = 0.6f;
    // Share of the path width a walker's lane may use (0 = on the markers).
    float spread = 0.8f;
    // Chance of a pause at each waypoint, and its length in seconds.
    float idle_chance = 0.0f;
    float min_idle = 1.0f;
    float max_idle = 3.0f;
    // Walk backwards along the route (toward lower indices).
    bool reverse = false;
    // Animator parameter for the walk; empty for none.
    std::string speed_parameter = "Speed";

    // Run-time state.
    [[nodiscard]] int target_index() const { return target_; }
    [[nodiscard]] float walk_speed() const { return walk_speed_; }
    // Where across the path the walker keeps to, -1 .. 1 (scaled by spread).
    [[nodiscard]] float lane_offset() const { return lane_; }
    [[nodiscard]] bool is_idle() const { return idle_left_ > 0; }
    // Came to the end of a route that neither loops nor turns back.
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] int waypoints_reached() const { return reached_; }
    // Where the walker aims for its current waypoint (lane included).
    [[nodiscard]] Vec3 goal() const;
    [[nodiscard]] NavAgent* agent() const;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    static void reflect(TypeBuilder<Pedestrian>& t);

private:
    bool head_for(int index);
    void arrive();
    void show_walk(float speed);

    Ref<NavAgent> agent_;
    Ref<Animator> animator_;
    float walk_speed_ = 0;
    float lane_ = 0;
    int target_ = -1;
    int direction_ = 1;
    // Where the agent aims (the mesh point nearest the goal).
    Vec3 aim_{};
    bool routed_ = false;
    bool needs_route_ = true;
    bool finished_ = false;
    float idle_left_ = 0;
    float retry_left_ = 0;
    int reached_ = 0;
};

}  // namespace engine
