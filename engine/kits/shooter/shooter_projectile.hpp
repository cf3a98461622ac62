#pragma once
// The projectile base of the third-person shooter kit. A gun spawns it and
// sets where it goes: Direction, Speed (m/s), Distance (m, how far it may
// travel), Target (what the gun aimed at) and the hit record of that aim.
//
// Its own flight (kit_flight) runs in the physics tick: it moves along
// Direction and casts a ray over the stretch it covers, so nothing thinner
// than one tick's travel is skipped. At the first solid collider it stops
// there, calls on_hit with what it struck and is destroyed; reaching Distance
// without striking anything it is destroyed without a hit.
//
// A game projectile that flies its own way derives from this, clears
// kit_flight and reads the same fields.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/kits/shooter/hit_record.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class ShooterProjectile : public Behaviour {
public:
    // The game's names, which its own projectile reads.
    Vec3 Direction = Vec3::forward();
    float Speed = 10;
    float Distance = 1;
    Ref<GameObject> Target;
    HitRecord hit_record;

    // Sent as "Damage" to what it strikes and that object's ancestors; 0 sends nothing.
    float damage = 0;
    std::uint32_t layer_mask = kDefaultRaycastLayers;
    // Who fired it: never struck.
    Ref<GameObject> owner;
    bool kit_flight = true;

    // Path flown since it was enabled.
    float travelled = 0;

    // Struck something (the kit's flight); the record is also in hit_record.
    [[nodiscard]] bool has_hit() const { return hit_; }
    [[nodiscard]] bool finished() const { return finished_; }

    void on_enable() override;
    void start() override;
    void fixed_update() override;

    static void reflect(TypeBuilder<ShooterProjectile>& t);

protected:
    // At impact, before the projectile is destroyed. The base sends `damage`.
    virtual void on_hit(const HitRecord& hit);
    // Ends the flight and destroys the projectile.
    void finish();

private:
    bool hit_ = false;
    bool finished_ = false;
};

}  // namespace engine
