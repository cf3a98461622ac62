#pragma once
// The damage a launcher's rocket does where it explodes: "Damage" with
// `damage` to the struck object and each of its ancestors (whoever registered
// that operation: an enemy, a character health, a prop), a push for every
// rigid body within `radius`, and then the kit-wide on_rocket_hit hook.
//
// The hook is how the game counts what rockets do (score labels, kills); it
// runs after the damage, so a handler can see whether the struck enemy died.
// With no handler installed nothing else happens.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RocketDamage;

// Handed to on_rocket_hit; the pointers are valid during the call only. The
// object may already be marked destroyed by the damage it took.
struct RocketHit {
    GameObject* object = nullptr;
    Vec3 point{};
    float damage = 0;
    RocketDamage* source = nullptr;
};

class RocketDamage : public Behaviour {
public:
    float damage = 100;
    // The blast's reach for the push; 0 pushes nothing.
    float radius = 5;
    // Newton-seconds at the blast's centre, fading to nothing at the radius.
    float force = 20;
    // Lifts what it pushes (the blast centre is taken this far lower).
    float upwards_modifier = 1;

    // Every rocket hit with a struck object, once per rocket.
    static StaticEvent<const RocketHit&> on_rocket_hit;

    // Called by the Rocket as it explodes; a second call does nothing.
    // `struck` may be null (an explosion in the air): then only the push.
    void apply(GameObject* struck, Vec3 point);
    [[nodiscard]] bool applied() const { return applied_; }

    static void reflect(TypeBuilder<RocketDamage>& t);

private:
    bool applied_ = false;
};

}  // namespace engine
