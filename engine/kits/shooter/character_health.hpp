#pragma once
// Character health of the third-person shooter kit: hit points, damage, a hit
// reaction and a death that runs exactly once.
//
// Damage comes in through deal_damage (code), the "deal_damage" operation
// (data bindings, the console) or the "Damage" message (explosions and rockets
// send it to whatever they hit). A disabled component takes no damage: the
// game switches it off to make a character untouchable during cut scenes.
//
// The death tells, in order: the instance's `died` handlers, the scene's
// `on_death` bindings, then the kit-wide `on_character_death` handlers. The
// game installs its own at start-up (score label, last death position); the
// kit knows nothing about the game.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/asset.hpp"
#include "engine/kits/shared/hit_zone_damage.hpp"
#include "engine/reflect/binding.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Animator;
class Slider;

// Where a hit came from, for reactions that care (all optional).
struct DamageInfo {
    Vec3 point{};
    Vec3 direction{};
    Ref<GameObject> source;
};

// Also takes the damage of hit zones (head, limbs) on the character's body.
class CharacterHealth : public Behaviour, public HitZoneReceiver {
public:
    // Current hit points; the game's own code reads and writes it by this name
    // (pickups add to it).
    float Health = 100;
    float max_health = 100;

    // Optional hit and death reactions on the character's state machine; an
    // empty name sets nothing.
    Ref<Animator> animator;
    std::string hit_trigger = "Hit";
    std::string death_trigger = "Die";
    // A HUD bar that follows Health (its maximum is set to max_health).
    Ref<Slider> health_bar;
    // Spawned where the character dies, destroyed after death_effect_time.
    AssetRef<Template> death_effect;
    float death_effect_time = 3;
    // What the scene wires to the death.
    std::vector<Binding> on_death;

    // Per instance, for code: every accepted hit (amount as dealt), and the death.
    StaticEvent<CharacterHealth&, float> damaged;
    StaticEvent<CharacterHealth&> died;
    // Kit-wide: any character's death. The game installs its handler once.
    static StaticEvent<CharacterHealth&> on_character_death;

    // Takes `amount` off Health. Ignored while disabled, once dead, and for
    // amounts that are not positive. At or below zero the death runs.
    void deal_damage(float amount);
    void on_hit_zone_damage(const HitZoneDamage& hit) override { deal_damage(hit.amount); }
    void deal_damage(float amount, const DamageInfo& info);
    // Adds hit points up to max_health; the dead stay dead.
    void heal(float amount);
    // Back to max_health and alive (pooled characters reused by spawners).
    void revive();

    [[nodiscard]] bool is_dead() const { return dead_; }
    [[nodiscard]] const DamageInfo& last_damage() const { return last_damage_; }
    // Where the character stood when it died.
    [[nodiscard]] Vec3 death_position() const { return death_position_; }

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<CharacterHealth>& t);

private:
    void die();
    void show_health();

    bool dead_ = false;
    DamageInfo last_damage_;
    Vec3 death_position_{};
    float shown_ = -1;
};

}  // namespace engine
