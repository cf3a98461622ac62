/*
 * Flies a shot in physics ticks until it strikes something or uses up its Distance. Each tick
 * casts a ray over the coming stretch before moving, with travelled carrying the path length from
 * one tick to the next. A strike runs on_hit and then finish, while running out of Distance goes
 * straight to finish.
 */
#include "engine/kits/shooter/shooter_projectile.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// Past the end of each stretch the ray looks this much further, so a shot
// whose Distance ends exactly on a surface still strikes it.
constexpr float kSurfaceSkin = 0.05f;
}  // namespace

void ShooterProjectile::on_enable() { travelled = 0; }

void ShooterProjectile::start() {
    const Vec3 dir = Direction.normalized();
    if (dir.sqr_length() > 0) transform().set_rotation(Quat::look_rotation(dir));
}

void ShooterProjectile::fixed_update() {
    if (!kit_flight || finished_) return;
    Vec3 dir = Direction.normalized();
    // With no usable Direction the shot flies where it faces, and start has left that rotation
    // alone.
    if (dir.sqr_length() == 0) dir = transform().forward();
    const float left = Distance - travelled;
    // A shot that cannot move would hang in the air for ever.
    if (!(Speed > 0) || !(left > 0)) {
        // The negated comparisons also bring a NaN Speed or Distance here.
        finish();
        return;
    }
    // At 60 m/s and a 0.02 s tick this is 1.2 m, or 0.5 m when only that much is left.
    const float stretch = std::min(Speed * static_cast<float>(time().delta), left);
    const Vec3 from = transform().position();
    RayHit h;
    if (ray_cast_ignoring(world(), from, dir, stretch + kSurfaceSkin, layer_mask, owner.get(), &game_object(), h)) {
        transform().set_position(h.point);
        travelled += h.distance;
        hit_record = to_hit_record(h);
        hit_record.distance = travelled;
        hit_ = true;
        // Position, hit_record and has_hit are already set, so an override sees the finished
        // impact.
        on_hit(hit_record);
        finish();
        return;
    }
    transform().set_position(from + dir * stretch);
    travelled += stretch;
    // The tolerance absorbs rounding from adding up stretches, which could leave a sliver for one
    // more tick.
    if (travelled >= Distance - 1e-5f) finish();
}

void ShooterProjectile::on_hit(const HitRecord& hit) {
    if (damage > 0 && hit.object) send_message_upwards(*hit.object, "Damage", Value(damage));
}

void ShooterProjectile::finish() {
    if (finished_) return;
    // Set before destroy, so a repeated call or a later tick does nothing.
    finished_ = true;
    world().destroy(game_object());
}

void ShooterProjectile::reflect(TypeBuilder<ShooterProjectile>& t) {
    t.field("Direction", &ShooterProjectile::Direction);
    t.field("Speed", &ShooterProjectile::Speed);
    t.field("Distance", &ShooterProjectile::Distance);
    t.field("Target", &ShooterProjectile::Target);
    t.field("damage", &ShooterProjectile::damage);
    t.property<int>(
        "layer_mask", [](const ShooterProjectile& p) { return static_cast<int>(p.layer_mask); },
        [](ShooterProjectile& p, int m) { p.layer_mask = static_cast<std::uint32_t>(m); });
    t.field("owner", &ShooterProjectile::owner);
    t.field("kit_flight", &ShooterProjectile::kit_flight);
    t.field("travelled", &ShooterProjectile::travelled);
    t.property<bool>("has_hit", [](const ShooterProjectile& p) { return p.has_hit(); });
}

}  // namespace engine
