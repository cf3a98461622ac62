#include "engine/kits/shooter/character_health.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/slider.hpp"

namespace engine {

StaticEvent<CharacterHealth&> CharacterHealth::on_character_death;

void CharacterHealth::deal_damage(float amount) { deal_damage(amount, DamageInfo{transform().position(), {}, {}}); }

void CharacterHealth::deal_damage(float amount, const DamageInfo& info) {
    // NaN fails the comparison too, so it never poisons Health.
    if (!enabled() || dead_ || !(amount > 0)) return;
    last_damage_ = info;
    Health -= amount;
    show_health();
    damaged.raise(*this, amount);
    if (Health <= 0) {
        die();
        return;
    }
    if (animator && !hit_trigger.empty()) animator->set_trigger(hit_trigger);
}

void CharacterHealth::heal(float amount) {
    if (dead_ || !(amount > 0)) return;
    Health = std::fmin(Health + amount, max_health);
    show_health();
}

void CharacterHealth::revive() {
    dead_ = false;
    Health = max_health;
    show_health();
}

void CharacterHealth::die() {
    // Marked first: a handler that deals more damage must not die again.
    dead_ = true;
    Health = 0;
    show_health();
    death_position_ = transform().position();
    if (animator && !death_trigger.empty()) animator->set_trigger(death_trigger);
    if (death_effect) {
        if (GameObject* fx = world().instantiate(*death_effect.get(), death_position_, transform().rotation()))
            world().destroy(*fx, death_effect_time);
    }
    // The handlers may destroy this object; everything after reads only the
    // event lists, which live until the end of the frame with the component.
    died.raise(*this);
    invoke_all(on_death);
    on_character_death.raise(*this);
}

void CharacterHealth::start() {
    if (health_bar) health_bar->set_max_value(max_health);
    show_health();
}

void CharacterHealth::update() {
    // Game code writes Health directly (pickups), so the bar is checked per frame.
    if (Health != shown_) show_health();
}

void CharacterHealth::show_health() {
    shown_ = Health;
    if (health_bar) health_bar->set_value_silently(Health);
}

void CharacterHealth::reflect(TypeBuilder<CharacterHealth>& t) {
    t.field("Health", &CharacterHealth::Health);
    t.field("max_health", &CharacterHealth::max_health);
    t.field("animator", &CharacterHealth::animator);
    t.field("hit_trigger", &CharacterHealth::hit_trigger);
    t.field("death_trigger", &CharacterHealth::death_trigger);
    t.field("health_bar", &CharacterHealth::health_bar);
    t.field("death_effect", &CharacterHealth::death_effect);
    t.field("death_effect_time", &CharacterHealth::death_effect_time);
    t.field("on_death", &CharacterHealth::on_death);
    t.property<bool>("dead", [](const CharacterHealth& h) { return h.is_dead(); });
    using Deal = void (CharacterHealth::*)(float);
    t.op("deal_damage", static_cast<Deal>(&CharacterHealth::deal_damage));
    t.op("Damage", static_cast<Deal>(&CharacterHealth::deal_damage));
    t.op("heal", &CharacterHealth::heal);
    t.op("revive", &CharacterHealth::revive);
}

}  // namespace engine
