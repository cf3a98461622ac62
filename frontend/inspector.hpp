#pragma once
// The developer's view into the running world (Dear ImGui, F2): the scene
// hierarchy with active flags, the selected object's components and their
// registered fields (read and written through the type registry), time
// scale and pause, and the log. Also the key help overlay (F1).
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class World;
class Component;
struct FieldInfo;
}  // namespace engine

namespace frontend {

// What the inspector asks of the frame loop.
struct FrameControl {
    bool paused = false;
    // Run exactly one frame while paused.
    bool step_once = false;
};

class Inspector {
public:
    // Between ImGui::NewFrame and ImGui::Render.
    void draw(engine::World& world, FrameControl& control, float fps, int draw_calls);

private:
    void hierarchy(engine::World& world);
    void node(engine::GameObject& g);
    void details(engine::World& world);
    void field(engine::Component& c, const engine::FieldInfo& f);
    void time_panel(engine::World& world, FrameControl& control, float fps, int draw_calls);
    void log_panel(engine::World& world);

    engine::Ref<engine::GameObject> selected_;
    std::string error_;
    std::size_t seen_lines_ = 0;
    bool follow_log_ = true;
};

void draw_help_overlay(bool* open);

}  // namespace frontend
