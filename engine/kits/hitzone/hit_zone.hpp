#pragma once
// Hit zones of an AI character: a HitZone sits on a collider object (head,
// torso, limb) and turns a hit on it into damage for the character. The
// damage, scaled by the zone's multiplier, goes to the nearest
// HitZoneReceiver on the zone's object or its ancestors: the character's
// health component implements that interface. A zone with no receiver above
// it ignores hits silently (props reuse enemy colliders without health).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/kits/shared/hit_zone_damage.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class HitZone : public Behaviour {
public:
    float damage_multiplier = 1;
    // What the zone is ("head", "torso"), for receivers that react per part.
    std::string part;

    // The game's projectiles pass both flags false. Works whether or not the
    // zone is enabled, like any direct call. Returns whether a receiver took
    // the hit.
    bool apply_damage(float amount, Vec3 direction, Vec3 attacker_position, Transform* attacker, bool critical,
                      bool ragdoll_force);
    // The console's and the data bindings' form: a hit of `amount` from the
    // zone's own position along its forward.
    void apply_damage_amount(float amount);

    // The receiver a hit would reach now, if any.
    [[nodiscard]] HitZoneReceiver* receiver() const;

    // The last hit delivered, and how many were.
    [[nodiscard]] const HitZoneDamage& last_damage() const { return last_damage_; }
    [[nodiscard]] int hits() const { return hits_; }

    static void reflect(TypeBuilder<HitZone>& t);

private:
    HitZoneDamage last_damage_;
    int hits_ = 0;
};

// Registers HitZone (after the engine's types).
void register_hitzone_kit_types();

}  // namespace engine
