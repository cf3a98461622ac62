#pragma once
// The world's cameras: which are live, which is the main one, which one the
// frontend is drawing with, and the screen they project to.
#include <vector>

#include "engine/core/world.hpp"

namespace engine {

class Camera;

class CameraSystem final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "cameras"; }
    // Headless, the screen is the game's reference landscape resolution.
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    explicit CameraSystem(World& world) : world_(world) {}

    [[nodiscard]] World& world() const { return world_; }

    // Set by the frontend from its window.
    void set_screen_size(int width, int height);
    [[nodiscard]] int screen_width() const { return width_; }
    [[nodiscard]] int screen_height() const { return height_; }

    // Enabled cameras on active objects, in the order they were enabled. A
    // camera destroyed this frame stays in the list until the frame's end
    // (test is_destroyed()); main() and cameras_by_depth() leave it out.
    [[nodiscard]] const std::vector<Camera*>& cameras() const { return cameras_; }
    // The same in drawing order: by depth, then in the order they were enabled.
    [[nodiscard]] std::vector<Camera*> cameras_by_depth() const;
    // The first enabled camera tagged "MainCamera", or nullptr.
    [[nodiscard]] Camera* main() const;
    // The camera being drawn with, set by the frontend around each camera's
    // drawing; nullptr outside drawing (always, headless).
    [[nodiscard]] Camera* current() const { return current_; }
    void set_current(Camera* c) { current_ = c; }

    void add(Camera& c);
    void remove(Camera& c);
    void component_destroyed(Component& c) override;

private:
    World& world_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::vector<Camera*> cameras_;
    Camera* current_ = nullptr;
};

}  // namespace engine
