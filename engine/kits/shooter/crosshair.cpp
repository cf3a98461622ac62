/*
 * Turns an aim ray into the stored aim: hit, target and aim_point are rewritten together by each
 * cast, so they describe the same ray. update() and outside callers share aim(), which draws its
 * ray from origin() and direction() and leaves the skipping of bodies to ray_cast_ignoring.
 * Enabling and disabling only switch the reticle and drop the old hit.
 */
#include "engine/kits/shooter/crosshair.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

Vec3 Crosshair::origin() const { return aim_origin ? aim_origin->position() : transform().position(); }

Vec3 Crosshair::direction() const { return aim_origin ? aim_origin->forward() : transform().forward(); }

bool Crosshair::aim() {
    const Vec3 from = origin();
    const Vec3 dir = direction().normalized();
    std::vector<const GameObject*> bodies{ignore ? ignore.get() : &transform().root()->game_object()};
    // Empty entries go in as null, which matches no object.
    for (const auto& b : ignore_also) bodies.push_back(b.get());
    RayHit h;
    // A zero direction skips the cast and counts as a miss.
    if (dir.sqr_length() > 0 && ray_cast_ignoring(world(), from, dir, max_distance, layer_mask, bodies, h)) {
        hit = to_hit_record(h);
        target = h.game_object;
        aim_point = h.point;
        return true;
    }
    hit = HitRecord{};
    target = nullptr;
    // From (0, 1, 0) along (0, 0, 1) with max_distance 200, a miss aims at (0, 1, 200).
    aim_point = from + dir * max_distance;
    return false;
}

void Crosshair::on_enable() { show_reticle(true); }

void Crosshair::on_disable() {
    // aim_point keeps its last value, so check has_target() first.
    target = nullptr;
    hit = HitRecord{};
    show_reticle(false);
}

void Crosshair::update() { aim(); }

void Crosshair::show_reticle(bool on) {
    // A reticle under the crosshair's own object already follows it; switching
    // it here would re-enter the activation change that called us.
    if (!reticle || is_part_of(*reticle, &game_object())) return;
    reticle->set_active(on);
}

void Crosshair::reflect(TypeBuilder<Crosshair>& t) {
    t.field("aim_origin", &Crosshair::aim_origin);
    t.field("max_distance", &Crosshair::max_distance);
    // Exposed as a signed int: a mask with all 32 bits set reads as -1 and converts back to the
    // same bits.
    t.property<int>(
        "layer_mask", [](const Crosshair& c) { return static_cast<int>(c.layer_mask); },
        [](Crosshair& c, int m) { c.layer_mask = static_cast<std::uint32_t>(m); });
    t.field("ignore", &Crosshair::ignore);
    t.field("ignore_also", &Crosshair::ignore_also);
    t.field("reticle", &Crosshair::reticle);
    t.field("target", &Crosshair::target);
    t.field("aim_point", &Crosshair::aim_point);
    t.property<bool>("has_target", [](const Crosshair& c) { return c.has_target(); });
    t.op("aim", &Crosshair::aim);
}

}  // namespace engine
