#pragma once
// A rocket of the weapon-launcher kit. It flies at `speed`, turning towards
// its target by at most `turn_rate` degrees a second, and explodes on the
// first solid collider it meets, on reaching a target that has no solid
// collider, or when its lifetime runs out. Flight and impact run in the
// physics tick; each tick casts a ray over the stretch flown, so fast rockets
// do not pass through thin walls. It moves by its transform: a rocket
// template carries no dynamic rigid body.
//
// Without a target given by its launcher it picks, as it starts, the nearest
// object carrying one of its target tags within range. A target that is
// destroyed or put away leaves the rocket flying straight on.
//
// The explosion hands the impact to the RocketDamage on the rocket (if any),
// spawns the explosion effect and destroys the rocket.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/asset.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class Rocket : public Behaviour {
public:
    float speed = 40;
    // Degrees a second; 0 flies straight.
    float turn_rate = 180;
    // Seconds of flight before it explodes in the air.
    float lifetime = 6;
    std::vector<std::string> target_tags;
    float range = 300;
    Ref<GameObject> target;
    // Who launched it: never struck, never targeted.
    Ref<GameObject> owner;
    std::uint32_t layer_mask = kDefaultRaycastLayers;
    AssetRef<Template> explosion;
    float explosion_time = 3;

    // The nearest object within `range` of `from` tagged with one of `tags`,
    // active and not part of `ignore`; nullptr when there is none.
    static GameObject* find_nearest_target(World& world, Vec3 from, const std::vector<std::string>& tags, float range,
                                           const GameObject* ignore);
    // Picks the nearest target by this rocket's tags and range; returns it.
    GameObject* acquire_target();
    // Where the rocket steers: the middle of the target's first solid
    // collider, or its position when it has none.
    [[nodiscard]] static Vec3 aim_point(const GameObject& target);

    // Once only: damage (through RocketDamage), effect, destruction.
    void explode(GameObject* struck, Vec3 point);
    void explode();

    [[nodiscard]] bool exploded() const { return exploded_; }
    // What the explosion struck, if anything.
    [[nodiscard]] GameObject* struck() const { return struck_.get(); }
    [[nodiscard]] double age() const { return age_; }

    void start() override;
    void fixed_update() override;

    static void reflect(TypeBuilder<Rocket>& t);

private:
    double age_ = 0;
    bool exploded_ = false;
    Ref<GameObject> struck_;
};

}  // namespace engine
