/*
 * Places cut-scene pieces on their marks. Each of the six public position methods calls `move`
 * with a fixed index from 0 to 5, which pairs a piece with the mark at the same index.
 */
#include "game/menus/live_menu_camera.hpp"

#include "engine/reflect/registry.hpp"

namespace game {

void LiveMenuCamera::move(std::size_t k) {
    // Both lists must reach the index; otherwise the call does nothing.
    if (k >= cutScenes.size() || k >= transforms.size()) return;
    engine::GameObject* piece = cutScenes[k].get();
    const engine::Transform* mark = transforms[k].get();
    // Only the position is copied from the mark.
    if (piece && mark) piece->transform().set_position(mark->position());
}

void LiveMenuCamera::reflect(engine::TypeBuilder<LiveMenuCamera>& t) {
    t.field("cutScenes", &LiveMenuCamera::cutScenes);
    t.field("transforms", &LiveMenuCamera::transforms);
    t.op("FirstPos", &LiveMenuCamera::FirstPos);
    t.op("SecondPos", &LiveMenuCamera::SecondPos);
    t.op("ThirdPos", &LiveMenuCamera::ThirdPos);
    t.op("ForuthPos", &LiveMenuCamera::ForuthPos);
    t.op("FifthPos", &LiveMenuCamera::FifthPos);
    t.op("SixthPos", &LiveMenuCamera::SixthPos);
}

}  // namespace game
