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

namespace engine {

template <class T>
class TypeBuilder;
class HitZone;

struct HitZoneDamage {
    // After the zone's multiplier.
    float amount = 0;
    // As the attacker dealt it.
    float base_amount = 0;
    // Which way the hit travels (pushes a ragdoll that way).
    Vec3 direction{};
    Vec3 attacker_position{};
    Ref<Transform> attacker;
    Ref<HitZone> zone;
    // The attacker's weapon scored a critical hit: the receiver may react
    // harder or add damage of its own.
    bool critical = false;
    // Throw the body along `direction` if this hit kills.
    bool ragdoll_force = false;
};

// Implemented by a character's health component (a kit of its own); the
// zone finds it by walking up from its object.
class HitZoneReceiver {
public:
    virtual void on_hit_zone_damage(const HitZoneDamage& hit) = 0;

protected:
    ~HitZoneReceiver() = default;
};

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
