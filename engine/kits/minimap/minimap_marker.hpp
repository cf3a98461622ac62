#pragma once
// A minimap marker: put it on any scene object (an enemy, a mission marker,
// a shop) to show an icon for it on the minimap. Its enabled flag is the
// designer's switch: game code turns markers of finished missions or of
// sleeping enemy groups off and on. A marker on an inactive object shows
// nothing either.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class MiniMapMarker : public Behaviour {
public:
    AssetRef<Sprite> icon;
    Color color = Color::white();
    // Icon size in canvas units.
    Vec2 size{32, 32};
    // Off the map: pinned to the map's edge in its direction (mission
    // markers), instead of hidden (enemies).
    bool clamp_to_edge = false;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<MiniMapMarker>& t);
};

// The markers showing now, in the order they were switched on. Kept by the
// world so the map never walks the whole scene to find them.
class MiniMapMarkers : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "minimap"; }
    explicit MiniMapMarkers(World&) {}
    [[nodiscard]] std::vector<MiniMapMarker*> live() const;

private:
    friend class MiniMapMarker;
    std::vector<Ref<MiniMapMarker>> markers_;
};

}  // namespace engine
