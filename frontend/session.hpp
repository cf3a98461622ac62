#pragma once
// The game's world as the desktop program runs it: the registered types, the
// platform services, the settings store, the content and the world, set up
// the way the headless console sets them up (with the UI's texts measured
// by the default font), plus opening the first scene.
#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/store/settings_store.hpp"
#include "frontend/cli.hpp"
#include "frontend/font.hpp"
#include "frontend/clipboard_share.hpp"

namespace frontend {

class Session {
public:
    // Throws engine::StoreError when the settings store cannot be opened.
    explicit Session(const LaunchOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] engine::World& world() { return *world_; }
    [[nodiscard]] engine::ContentLibrary& content() { return *content_; }
    [[nodiscard]] engine::SettingsStore& store() { return *store_; }
    // The share service installed for the window (it draws its notice).
    [[nodiscard]] ClipboardShare* share() { return share_; }

    // The window's drawable size, for the UI's layout, the cameras and the
    // device readings. Set before the first scene so its first moments see it.
    void set_screen_size(int width, int height);

    // Loads --scene, or build index 0 without one, then hands the selection
    // over and makes the --press presses (a frame first, a frame after
    // each). Returns an error text, empty on success.
    std::string open_first_scene();
    // Makes the --call calls due before frame `frame` (counted from 0), in
    // the order given; one whose behaviour or operation is not there is
    // said on the log and skipped.
    void make_calls(int frame);

    // Whether open_first_scene failed because the selection was out of range.
    [[nodiscard]] bool selection_refused() const { return selection_refused_; }

private:
    std::string press_buttons();
    // Measures texts for the UI's layouts, so a window and a headless check
    // of the same scene lay them out alike. The world holds on to it, so it
    // is let go after the world (see the destructor).
    std::unique_ptr<Font> measure_font_;
    LaunchOptions options_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::ContentLibrary> content_;
    std::unique_ptr<engine::World> world_;
    bool selection_refused_ = false;
    ClipboardShare* share_ = nullptr;
};

// Puts the selection on the game's selection carrier, LevelID.instance
// (fields modeID, ID and carID), through the registry. Nothing happens when
// that type is not registered or has no instance yet; returns whether the
// carrier took the values.
bool apply_selection(const Selection& selection);

}  // namespace frontend
