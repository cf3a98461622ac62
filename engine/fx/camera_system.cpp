/*
 * Tracks enabled cameras through plain pointers it does not own. Cameras add and remove
 * themselves, and component_destroyed drops a camera that goes away, so the queries only have to
 * skip those already marked destroyed.
 */
#include "engine/fx/camera_system.hpp"

#include <algorithm>

#include "engine/fx/camera.hpp"

namespace engine {

void CameraSystem::set_screen_size(int width, int height) {
    // A minimised window reports 0; keep projections finite.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

std::vector<Camera*> CameraSystem::cameras_by_depth() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (!c->is_destroyed()) out.push_back(c);
    // Depths 0, -1, 0 come out as the second camera, then the first, then the third.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* CameraSystem::main() const {
    for (Camera* c : cameras_)
        if (!c->is_destroyed() && c->game_object().compare_tag("MainCamera")) return c;
    return nullptr;
}

void CameraSystem::add(Camera& c) {
    // Adding a camera twice changes nothing, so it keeps its place and is listed once.
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void CameraSystem::remove(Camera& c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
    if (current_ == &c) current_ = nullptr;
}

void CameraSystem::component_destroyed(Component& c) {
    if (auto* cam = component_cast<Camera>(&c)) remove(*cam);
}

}  // namespace engine
