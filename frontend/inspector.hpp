#pragma once
// The developer's view into the running world (Dear ImGui, F2): the scene
// hierarchy with active flags, the selected object's components and their
// registered fields (read and written through the type registry), time
// scale and pause, where each frame's time goes, and the log. Also the key help overlay (F1).
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class World;
class Component;
struct FieldInfo;
}  // namespace engine

namespace frontend {

// What the window measured of its last frame.
struct WindowFigures {
    float fps = 0;
    int draw_calls = 0;
    int renderers = 0;  // scene renderers drawn
    bool profiling = false;  // the world's frame profile covers the whole window frame
};

// What the inspector asks of the frame loop.
struct FrameControl {
    bool paused = false;
    // Run exactly one frame while paused.
    bool step_once = false;
};

class Inspector {
public:
    // Between ImGui::NewFrame and ImGui::Render.
    void draw(engine::World& world, FrameControl& control, const WindowFigures& figures);

private:
    void hierarchy(engine::World& world);
    void node(engine::GameObject& g);
    void details(engine::World& world);
    void field(engine::Component& c, const engine::FieldInfo& f);
    void time_panel(engine::World& world, FrameControl& control, const WindowFigures& figures);
    // Each section's time per frame: the world's systems and the drawing.
    void frame_panel(engine::World& world, const WindowFigures& figures);
    void log_panel(engine::World& world);

    engine::Ref<engine::GameObject> selected_;
    std::string error_;
    std::size_t seen_lines_ = 0;
    bool follow_log_ = true;
};

void draw_help_overlay(bool* open);

}  // namespace frontend
