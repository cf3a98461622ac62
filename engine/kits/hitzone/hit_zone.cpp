/*
 * Passes a hit on a collider object up to the character it belongs to. Each hit looks the receiver
 * up afresh through the parent chain, scales the amount, records the result in the zone and only
 * then hands it over. A hit that finds no receiver changes nothing here.
 */
#include "engine/kits/hitzone/hit_zone.hpp"

#include "engine/core/game_object.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

HitZoneReceiver* HitZone::receiver() const {
    // Inactive ancestors count: a direct call reaches a component whatever
    // its object's state, and the receiver decides what a hit means then.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->game_object().components())
            if (!c->is_destroyed())
                if (auto* r = dynamic_cast<HitZoneReceiver*>(c.get())) return r;
    return nullptr;
}

bool HitZone::apply_damage(float amount, Vec3 direction, Vec3 attacker_position, Transform* attacker, bool critical,
                           bool ragdoll_force) {
    HitZoneReceiver* r = receiver();
    if (!r) return false;
    HitZoneDamage hit;
    hit.base_amount = amount;
    // With a multiplier of 2, a hit of 10 carries base_amount 10 and amount 20. The multiplier is
    // not clamped, so at 0 the hit is still delivered and counted.
    hit.amount = amount * damage_multiplier;
    hit.direction = direction;
    hit.attacker_position = attacker_position;
    hit.attacker = attacker;
    hit.zone = this;
    hit.critical = critical;
    hit.ragdoll_force = ragdoll_force;
    // Stored before the call below, so a receiver that reads this zone from its callback already
    // finds this hit and its count.
    last_damage_ = hit;
    ++hits_;
    r->on_hit_zone_damage(hit);
    return true;
}

void HitZone::apply_damage_amount(float amount) {
    // Receivers must cope with the null attacker passed here.
    apply_damage(amount, transform().forward(), transform().position(), nullptr, false, false);
}

void HitZone::reflect(TypeBuilder<HitZone>& t) {
    t.field("damage_multiplier", &HitZone::damage_multiplier);
    t.field("part", &HitZone::part);
    t.property<int>("hits", [](const HitZone& z) { return z.hits(); });
    t.property<float>("last_amount", [](const HitZone& z) { return z.last_damage().amount; });
    t.property<Vec3>("last_direction", [](const HitZone& z) { return z.last_damage().direction; });
    t.property<Vec3>("last_attacker_position", [](const HitZone& z) { return z.last_damage().attacker_position; });
    t.op("apply_damage", &HitZone::apply_damage_amount);
}

void register_hitzone_kit_types() {
    register_engine_types();
    registry().add<HitZone, Behaviour>("HitZone");
}

}  // namespace engine
