#pragma once
// What a hit zone hands to the character it belongs to. The hit-zone kit
// delivers it; a health component of another kit (the shooter's
// CharacterHealth) receives it. Both build on this piece, so neither kit
// includes the other.
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class HitZone;
class Transform;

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

}  // namespace engine
