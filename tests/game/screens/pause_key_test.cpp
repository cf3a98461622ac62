// P pauses the level and, while the pause popup shows, leaves it again
// through the popup's resume button.
#include <gtest/gtest.h>

#include "engine/ui/input_mapping.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

// Builds a small scene from JSON and drives it only through the P key's binding, pressed twice.
// The first press must reach PauseBtn, whose click runs _pauseGame on an object that stays
// inactive; the second must reach Resume inside the popup, whose click runs _ResumeGame. After
// each press the test reads the pause popup's own active flag and the world's time scale.
const char* kLevel = R"({"objects": [
  {"name": "GameController", "active": false, "components": [{"type": "mycontroller",
    "fields": {"_popup": "/Canvas/Popup", "pause": "/Canvas/Popup/Pause"}}]},
  {"name": "Popups", "components": [{"type": "gamePlayPopupController",
    "fields": {"_pausePopup": "/Canvas/Popup/Pause"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "PauseBtn", "components": [{"type": "RectLayout", "fields": {"anchored_position": [-400, 200]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"on_click": [{"target": "/GameController", "type": "mycontroller", "op": "_pauseGame"}]}}]},
    {"name": "Popup", "active": false, "children": [
      {"name": "Pause", "active": false, "children": [
        {"name": "Resume", "components": [{"type": "RectLayout"}, {"type": "Image"},
          {"type": "Button", "fields": {"on_click": [{"target": "/Popups", "type": "gamePlayPopupController",
            "op": "_ResumeGame"}]}}]}]}]}]}
]})";

const char* p_key_target() {
    // The first binding for P wins; null means P has none, and the test stops on that before
    // pressing anything.
    for (const auto& b : engine::button_keys())
        if (b.key == engine::Key::P) return b.ui_target;
    return nullptr;
}

TEST(PauseKey, PausesAndResumes) {
    game::register_game_types();
    uitest::UiScene s(kLevel);
    ASSERT_EQ(s.error(), "");
    ASSERT_NE(p_key_target(), nullptr);
    auto& pause = s.at("/Canvas/Popup/Pause");
    ASSERT_NE(engine::press_ui_target(s.world, p_key_target()), nullptr);
    EXPECT_TRUE(pause.active_self());
    EXPECT_DOUBLE_EQ(s.world.time().scale, 0.0);
    // The same target string as before, now with the popup open, so it has to land on Resume: the
    // scale goes from 0 back to 1.
    ASSERT_NE(engine::press_ui_target(s.world, p_key_target()), nullptr);
    EXPECT_FALSE(pause.active_self());
    EXPECT_DOUBLE_EQ(s.world.time().scale, 1.0);
    // The static outlives this scene, so it is cleared before another test can read it.
    game::mycontroller::instance = nullptr;
}

}  // namespace
