#pragma once
// An agent that walks its object over the navigation mesh: it plans a path to
// its destination, follows it at `speed`, turns toward where it is heading at
// `angular_speed`, keeps clear of other agents, and stops within
// `stopping_distance` of the destination.
//
// Agents move once per frame, after update and the timed calls, by that
// frame's scaled time. An agent whose object is not on or near the mesh is
// off the mesh: navigation calls on it are skipped (one warning, not one per
// call) until it is warped, moved or re-enabled onto the mesh. Moving the
// object by setting its transform puts the agent where it was moved.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_path.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class NavSystem;

class NavAgent : public Behaviour {
public:
    // Designer-set.
    float speed = 3.5f;            // metres per second
    float acceleration = 8.0f;     // metres per second squared
    float angular_speed = 120.0f;  // degrees per second
    float stopping_distance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // Height of the object's origin above the mesh surface.
    float base_offset = 0.0f;
    bool update_rotation = true;
    // Areas the agent may walk (bit i = area i).
    int area_mask = kNavAllAreas;
    // 0 = no avoidance of other agents, 1 (low) .. 4 (high).
    int avoidance_quality = 3;

    // Whether the agent stands on the mesh (bakes the mesh if it is due).
    [[nodiscard]] bool is_on_nav_mesh() const;
    // Plans a path to the mesh point nearest `target`. Skipped (false) off
    // the mesh or when no mesh lies near the target.
    bool set_destination(Vec3 target);
    // Where the agent is going (the mesh point it aims for); its own position
    // when it has no destination.
    [[nodiscard]] Vec3 destination() const;
    // A stopped agent keeps its path and slows to a halt at `acceleration`.
    [[nodiscard]] bool is_stopped() const { return stopped_; }
    void set_is_stopped(bool on);
    // Drops the path; the agent slows to a halt.
    void reset_path();
    // Moves the agent to the mesh point nearest `position`, dropping its path.
    // False (and nothing moves) when no mesh lies near.
    bool warp(Vec3 position);

    [[nodiscard]] Vec3 velocity() const;
    // Distance along the path to its end; infinite while the path is being
    // planned; after arriving, the distance left to the destination; 0
    // without a destination.
    [[nodiscard]] float remaining_distance() const;
    [[nodiscard]] bool has_path() const;
    [[nodiscard]] bool path_pending() const;
    // Whether the current (or last) path reaches the destination. An agent
    // sent somewhere it cannot reach walks to the nearest point it can reach,
    // stops there, and reports Partial.
    [[nodiscard]] NavPathStatus path_status() const;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<NavAgent>& t);

private:
    friend class NavSystem;
    NavSystem& nav() const;
    int nav_slot_ = -1;
    bool stopped_ = false;
};

}  // namespace engine
