/*
 * Projects world positions onto a UI rect centred on the tracked object and keeps a pool of child
 * images in step with the result. While icons are drawn, late_update has sync_icons ask icons()
 * for a fresh list, which runs each live marker through place(), the same projection map_point
 * uses. The list is written onto the pool by index, so a pooled object belongs to a place in the
 * list, not to a marker. Entries past the end of the list are switched off and kept for later
 * frames.
 */
#include "engine/kits/minimap/minimap.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/minimap/minimap_marker.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"

namespace engine {

Ref<MiniMap> MiniMap::instance;

namespace {

// Degrees clockwise from north (+z) of a direction seen from above; 0 for
// one that points straight up or down.
float heading_of(Vec3 forward) {
    if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return 0;
    // With x as the first argument the angle starts at +z and grows towards +x: (1, 0, 0) gives 90
    // and (0, 0, -1) gives 180.
    return std::atan2(forward.x, forward.z) * kRad2Deg;
}

}  // namespace

MiniMap* MiniMap::find(World& world) {
    // The static instance is shared by all worlds, so one that belongs to another world must not
    // be returned here.
    if (MiniMap* m = instance.get(); m && &m->world() == &world) return m;
    return world.find_object_of_type<MiniMap>(true);
}

GameObject& MiniMap::rect_object() const {
    GameObject* g = map_rect.get();
    return g ? *g : game_object();
}

GameObject* MiniMap::tracked() const {
    for (const auto& r : targets)
        if (GameObject* g = r.get(); g && g->active_in_hierarchy()) return g;
    // Unlike the entries of `targets`, this fallback is not tested for being active: a
    // switched-off `target` still centres the map.
    return target.get();
}

std::optional<Rect> MiniMap::rect() const { return ui::screen_rect(rect_object()); }

std::optional<Vec2> MiniMap::map_point(Vec3 world_position) const {
    const GameObject* tgt = tracked();
    std::optional<Rect> r = rect();
    if (!tgt || !r) return std::nullopt;
    return place(*tgt, *r, world_position);
}

std::optional<Vec2> MiniMap::place(const GameObject& tgt, const Rect& r, Vec3 world_position) const {
    if (map_size.x <= 0 || map_size.y <= 0 || zoom <= 0) return std::nullopt;
    Vec3 d = world_position - tgt.transform().position();
    float u = d.x, v = d.z;
    if (rotate_with_target) {
        Vec3 f = tgt.transform().forward();
        // Dividing by the horizontal length keeps distances true when the target looks up or down;
        // the raw x and z would shrink the map with the pitch.
        float len = std::sqrt(f.x * f.x + f.z * f.z);
        // Looking straight up or down has no heading: keep north up.
        if (len > 1e-6f) {
            f = f * (1 / len);
            // For a target facing +x, f is (1, 0, 0), so a point 10 metres further along +x gets u
            // = 0 and v = 10, straight up on the map.
            u = d.x * f.z - d.z * f.x;  // along the target's right
            v = d.x * f.x + d.z * f.z;  // along its forward
        }
    }
    // A rect 200 pixels wide with map_size.x 100 and zoom 2 gives 4 pixels a metre.
    Vec2 per_metre{r.width * zoom / map_size.x, r.height * zoom / map_size.y};
    return r.center() + Vec2{u * per_metre.x, v * per_metre.y};
}

std::vector<MiniMapIcon> MiniMap::icons() const {
    std::vector<MiniMapIcon> out;
    const GameObject* tgt = tracked();
    std::optional<ui::ScreenFrame> frame = ui::screen_frame(rect_object());
    if (!tgt || !frame) return out;
    const Rect& r = frame->rect;
    const Vec2 centre = r.center();
    const float target_heading = rotate_with_target ? heading_of(tgt->transform().forward()) : 0;

    for (MiniMapMarker* m : world().system<MiniMapMarkers>().live()) {
        std::optional<Vec2> p = place(*tgt, r, m->transform().position());
        if (!p) break;  // no scale: nothing can be placed
        MiniMapIcon icon;
        icon.marker = m;
        icon.size = {m->size.x * frame->scale.x, m->size.y * frame->scale.y};
        icon.heading = wrap_degrees(heading_of(m->transform().forward()) - target_heading);
        Vec2 d = *p - centre;
        // With a 200 by 200 rect and a 20 by 20 icon, hx and hy are 90; d = (180, 45) gives t =
        // 0.5 and lands at (90, 22.5). An icon whose centre is on the map but whose border would
        // stick out is moved and flagged as clamped too.
        if (m->clamp_to_edge) {
            // Slide the icon in along its direction until all of it is on
            // the map, so it still points the way to go.
            float hx = std::max(0.0f, r.width * 0.5f - icon.size.x * 0.5f);
            float hy = std::max(0.0f, r.height * 0.5f - icon.size.y * 0.5f);
            float t = 1;
            if (std::abs(d.x) > hx) t = std::min(t, hx / std::abs(d.x));
            if (std::abs(d.y) > hy) t = std::min(t, hy / std::abs(d.y));
            if (t < 1) {
                d = d * t;
                icon.clamped = true;
            }
        } else if (!r.contains(*p)) {
            // Only the centre is tested, so an unclamped icon near the edge may overhang it.
            continue;
        }
        icon.screen = centre + d;
        icon.offset = {d.x / frame->scale.x, d.y / frame->scale.y};
        out.push_back(icon);
    }
    return out;
}

void MiniMap::awake() {
    if (!instance) instance = this;
}

void MiniMap::late_update() { sync_icons(); }

// The icons hang under the map rect, which may be another object that stays active, so they have
// to be switched off here.
void MiniMap::on_disable() { hide_icons(0); }

void MiniMap::on_destroy() {
    // The icons live under the map rect, which may outlive the map.
    for (auto& r : icon_objects_)
        if (GameObject* g = r.get()) world().destroy(*g);
    icon_objects_.clear();
}

void MiniMap::sync_icons() {
    if (!draw_icons) {
        hide_icons(0);
        return;
    }
    std::vector<MiniMapIcon> list = icons();
    GameObject& parent = rect_object();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i >= icon_objects_.size()) icon_objects_.emplace_back();
        GameObject* g = icon_objects_[i].get();
        // An entry is rebuilt when it is new, when its object is gone, or when map_rect now names
        // another parent.
        if (!g || g->transform().parent() != &parent.transform()) {
            if (g) world().destroy(*g);
            g = &world().create_object("MapIcon", &parent.transform());
            g->add_component<RectLayout>();
            g->add_component<Image>()->raycast_target = false;
            icon_objects_[i] = g;
        }
        const MiniMapIcon& icon = list[i];
        if (auto* layout = g->get_component<RectLayout>()) {
            // Anchors and pivot in the middle make anchored_position count from the rect's centre,
            // as icon.offset does.
            layout->anchor_min = layout->anchor_max = layout->pivot = {0.5f, 0.5f};
            layout->anchored_position = icon.offset;
            // The marker's own size is in canvas units; icon.size is already scaled to pixels and
            // would be scaled twice.
            layout->size_delta = icon.marker->size;
        }
        if (auto* image = g->get_component<Image>()) {
            image->sprite = icon.marker->icon;
            image->color = icon.marker->color;
        }
        if (!g->active_self()) g->set_active(true);
    }
    // Without a target or a screen frame the list is empty, so this hides the whole pool.
    hide_icons(list.size());
}

void MiniMap::hide_icons(std::size_t from) {
    for (std::size_t i = from; i < icon_objects_.size(); ++i)
        if (GameObject* g = icon_objects_[i].get(); g && g->active_self()) g->set_active(false);
}

void MiniMap::reflect(TypeBuilder<MiniMap>& t) {
    t.field("target", &MiniMap::target);
    t.field("targets", &MiniMap::targets);
    t.field("map_size", &MiniMap::map_size);
    t.field("zoom", &MiniMap::zoom);
    t.field("rotate_with_target", &MiniMap::rotate_with_target);
    t.field("map_rect", &MiniMap::map_rect);
    t.field("draw_icons", &MiniMap::draw_icons);
    t.static_ref("instance", &MiniMap::instance);
}

namespace minimap {

GameObject* tracked_player(World& world) {
    MiniMap* m = MiniMap::find(world);
    return m ? m->tracked() : nullptr;
}

}  // namespace minimap

void register_minimap_kit_types() {
    register_engine_types();
    auto& r = registry();
    r.add<MiniMap, Behaviour>("MiniMap");
    r.add<MiniMapMarker, Behaviour>("MiniMapMarker");
}

}  // namespace engine
