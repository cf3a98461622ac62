/*
 * Maintains the world's list of switched-on map markers. Enabling a marker appends it once,
 * disabling erases it, and live() resolves the stored references to plain pointers on request.
 */
#include "engine/kits/minimap/minimap_marker.hpp"

#include <algorithm>

#include "engine/reflect/registry.hpp"

namespace engine {

std::vector<MiniMapMarker*> MiniMapMarkers::live() const {
    std::vector<MiniMapMarker*> out;
    out.reserve(markers_.size());
    // An entry can outlast its marker or sit under an inactive object, so each reference is
    // resolved and tested again here.
    for (const auto& r : markers_)
        if (MiniMapMarker* m = r.get(); m && m->is_active_and_enabled()) out.push_back(m);
    return out;
}

void MiniMapMarker::on_enable() {
    auto& list = world().system<MiniMapMarkers>().markers_;
    for (auto& r : list)
        if (r.get() == this) return;
    list.emplace_back(this);
}

void MiniMapMarker::on_disable() {
    // Destroyed markers read as absent by now; drop them with this one.
    std::erase_if(world().system<MiniMapMarkers>().markers_,
                  [this](const Ref<MiniMapMarker>& r) { return !r || r.get() == this; });
}

void MiniMapMarker::reflect(TypeBuilder<MiniMapMarker>& t) {
    t.field("icon", &MiniMapMarker::icon);
    t.field("color", &MiniMapMarker::color);
    t.field("size", &MiniMapMarker::size);
    t.field("clamp_to_edge", &MiniMapMarker::clamp_to_edge);
}

}  // namespace engine
