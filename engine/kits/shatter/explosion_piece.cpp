#include "engine/kits/shatter/explosion_piece.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// A landing keeps this share of the downward speed, upwards.
constexpr float kBounce = 0.3f;
// Below this upward speed after a landing the piece rests instead of hopping.
constexpr float kRestSpeed = 0.6f;
// Ground friction on sliding and tumbling, per second.
constexpr float kGroundFriction = 4.0f;
}  // namespace

void ExplosionPiece::update() {
    const float dt = static_cast<float>(time().delta);
    if (dt <= 0) return;
    age += dt;
    if (age >= lifetime) {
        world().destroy(game_object());
        return;
    }
    Transform& t = transform();
    const float remaining = lifetime - static_cast<float>(age);
    const float k = shrink_time > 0 && remaining < shrink_time ? remaining / shrink_time : 1.0f;

    if (moves_itself) {
        velocity += gravity * dt;
        Vec3 p = t.position() + velocity * dt;
        // Rest on the piece's average half-size: close enough for a tumbling box.
        const float half = (size.x + size.y + size.z) / 6.0f * k;
        if (has_floor && p.y - half < floor_height) {
            p.y = floor_height + half;
            if (velocity.y < 0) velocity.y = -velocity.y * kBounce;
            if (velocity.y < kRestSpeed) velocity.y = 0;
            const float keep = std::max(0.0f, 1.0f - kGroundFriction * dt);
            velocity.x *= keep;
            velocity.z *= keep;
            spin_speed *= keep;
        }
        t.set_position(p);
        if (spin_speed != 0) t.set_rotation(Quat::angle_axis(spin_speed * dt, spin_axis) * t.rotation());
    }
    t.set_local_scale(size * k);
}

void ExplosionPiece::reflect(TypeBuilder<ExplosionPiece>& t) {
    t.field("velocity", &ExplosionPiece::velocity);
    t.field("gravity", &ExplosionPiece::gravity);
    t.field("spin_axis", &ExplosionPiece::spin_axis);
    t.field("spin_speed", &ExplosionPiece::spin_speed);
    t.field("lifetime", &ExplosionPiece::lifetime);
    t.field("shrink_time", &ExplosionPiece::shrink_time);
    t.field("size", &ExplosionPiece::size);
    t.field("has_floor", &ExplosionPiece::has_floor);
    t.field("floor_height", &ExplosionPiece::floor_height);
    t.field("moves_itself", &ExplosionPiece::moves_itself);
    t.field("age", &ExplosionPiece::age);
}

}  // namespace engine
