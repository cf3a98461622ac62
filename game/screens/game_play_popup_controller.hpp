#pragma once
// The buttons of the gameplay scene's pause, level-failed and
// level-completed popups: resume, restart, home, next. It records a
// completed level in the saved progress (once per level, whoever asks
// first: the level-completed panel when it pays, or next and home) and
// leaves the scene through an asynchronous load behind the loading panel,
// whose bar and text follow the load's progress.
//
// The load's progress is followed by a sequence of this behaviour, so it
// belongs on an object that stays active while the popups close (the
// popups' canvas, not one of the popups).
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
class Slider;
class WeaponLauncher;
}  // namespace engine

namespace game {

class gamePlayPopupController : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> _click;
    engine::Ref<engine::AudioSource> _tick;  // unmuted while the controller is enabled
    engine::Ref<engine::AudioSource> jet, heli;
    engine::Ref<engine::GameObject> _pausePopup, _missionFailed, levelcomplete, loadingPanel;
    // The loading panel's progress display, 0..1 of the bar and "NN%".
    engine::Ref<engine::Slider> loadingBar;
    engine::Ref<engine::Text> loadingText;
    std::vector<engine::Ref<engine::WeaponLauncher>> WLGenaric;  // filled at completion

    // The last levels of each list: next after them goes home.
    static constexpr int kListLevels = 30;  // modes 0..2
    static constexpr int kCityLevels = 10;  // mode 3

    void on_enable() override;
    void on_disable() override;

    void _ResumeGame();
    void _restart();
    void _goToHome();
    void GoHomeOnMC();
    void OnNext();
    // The completion's teardown (engines, launchers, banner) and its record.
    void LevelCompleted();
    // Records the level in the saved progress; only the first call of a
    // level writes.
    void record_completion();
    [[nodiscard]] bool completion_recorded() const { return recorded_; }
    // Loads `name` asynchronously, showing its progress; a load that fails
    // leaves this scene playing and the popups usable again.
    engine::Sequence LoadYourAsyncScene(std::string name);
    // Between a button that leaves the scene and the load's end.
    [[nodiscard]] bool leaving() const { return leaving_; }

    static void reflect(engine::TypeBuilder<gamePlayPopupController>& t);

private:
    void leave(const std::string& scene);
    void close_popups();
    void show_progress(float progress);
    bool recorded_ = false;
    bool leaving_ = false;
    int next_level_ = -1;  // the level next goes on to, once chosen
};

}  // namespace game
