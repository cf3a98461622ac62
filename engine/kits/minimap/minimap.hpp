#pragma once
// The minimap overlay: a UI rect that shows the scene around the tracked
// player from above, with an icon for every live MiniMapMarker.
//
// The tracked player is the body the player controls: the first of
// `targets` that is active in the hierarchy, so one map serves every form of
// the player (robot, car, dragon: whichever is switched on); with none of
// them active, `target`, which the scene or game code may set directly.
// Enemies, spawners and followers aim at it through minimap::tracked_player.
//
// The map's rect shows `map_size` metres (x across, z up) at zoom 1; zoom 2
// shows half as much. The target sits at the rect's centre. North (+z) is up,
// or with `rotate_with_target` the target's heading is.
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class MiniMapMarker;
class World;

// Where a marker's icon goes on the screen.
struct MiniMapIcon {
    MiniMapMarker* marker = nullptr;
    // Centre of the icon, screen pixels.
    Vec2 screen{};
    // From the map rect's centre, canvas units (what the icon's layout takes).
    Vec2 offset{};
    // Icon size, screen pixels.
    Vec2 size{};
    // Which way the marked object faces on the map, degrees clockwise from up.
    float heading = 0;
    // Pinned to the edge because it lies off the map.
    bool clamped = false;
};

class MiniMap : public Behaviour {
public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    Vec2 map_size{100, 100};
    float zoom = 1;
    bool rotate_with_target = false;
    // The UI element the icons are placed on; unset, the map's own object.
    Ref<GameObject> map_rect;
    // Keep an Image child per icon under the map rect, so the ordinary UI
    // drawing shows the markers. Off for a frontend that draws icons() itself.
    bool draw_icons = true;

    // The first map created; cleared when it is destroyed.
    static Ref<MiniMap> instance;
    // This world's map: the instance when it belongs here, else any map in
    // the scene, inactive ones included (a hidden map still tracks).
    static MiniMap* find(World& world);

    // The body the map is centred on now (see above), or nullptr.
    [[nodiscard]] GameObject* tracked() const;
    // The map rect on the screen and its pixels per canvas unit.
    [[nodiscard]] std::optional<Rect> rect() const;
    // Screen position of a world point relative to the target, unclamped (a
    // point off the map lies outside rect()); nothing without a target or rect.
    [[nodiscard]] std::optional<Vec2> map_point(Vec3 world_position) const;
    // Icons of the live markers, in marker order; markers off the map are
    // clamped to its edge or left out.
    [[nodiscard]] std::vector<MiniMapIcon> icons() const;

    void awake() override;
    void late_update() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(TypeBuilder<MiniMap>& t);

private:
    [[nodiscard]] GameObject& rect_object() const;
    // map_point for a known target and map rect (icons() finds both once).
    [[nodiscard]] std::optional<Vec2> place(const GameObject& tgt, const Rect& r, Vec3 world_position) const;
    void sync_icons();
    void hide_icons(std::size_t from);
    std::vector<Ref<GameObject>> icon_objects_;
};

namespace minimap {

// The body the player controls, as the minimap tracks it; nullptr when there
// is no map or it tracks nothing.
[[nodiscard]] GameObject* tracked_player(World& world);

}  // namespace minimap

// Registers MiniMap and MiniMapMarker (after the engine's types).
void register_minimap_kit_types();

}  // namespace engine
