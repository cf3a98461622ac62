#pragma once
// The mode selection panel: highlights the mode picked and mirrors it into
// the selection carrier, opens the mode's level list (or, for the open world,
// the loading panel), and sells the locked time-limit mode for 1000 gems.
// The time-limit mode opens by rhino-attack progress ("Level3ID" above 8) or
// by that purchase, which is saved so it lasts. It also leads to the side
// modes' scenes and the colouring sub-panels.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ModeSelection : public engine::Behaviour {
public:
    int modeId = 0;
    engine::Ref<engine::GameObject> levelSelection, levelSelection2, modeSelection;
    std::vector<engine::Ref<engine::GameObject>> isSelected;  // by mode id; entries may be empty
    engine::Ref<engine::GameObject> LockedMode;
    engine::Ref<engine::Button> TimerMode;
    engine::Ref<engine::GameObject> NotEnoughDiamonds;
    engine::Ref<engine::GameObject> LockedImagesCity, LockedImageChallange, LockedImageRacing;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> laodingPanelDrawing, SelectionDrawing, BasicPannel, AdvancePannel;
    engine::Ref<engine::GameObject> BackMain, BackDrawing, BackBasic, BackAdvanced;
    // Said when a side mode's scene is not in this build yet.
    engine::Ref<engine::GameObject> ComingSoon;

    static constexpr int kModePrice = 1000;  // gems
    // Rhino-attack progress that opens the time-limit mode without payment.
    static constexpr int kTimerModeRhinoLevel = 8;
    static constexpr const char* kHighwayScene = "NewMainMenu";
    static constexpr const char* kPuzzleScene = "HomeScene";

    void start() override;
    void on_enable() override;

    void ModeSelectS(int id);
    void OnSelect(int id);
    void LevelSelect();
    void BuyMode();
    void ShowAds();
    void PlayHighway();
    void openUnlockTheBallMode();
    void PlayColoring();
    void ShowBasic();
    void ShowAdvance();
    void showFreeCanvas();
    void SelectBasicPannel(int no);

    static void reflect(engine::TypeBuilder<ModeSelection>& t);

private:
    void highlight(int id);
    void open_timer_mode();
    // A side mode's scene, when the build has it; otherwise the mode is
    // said to be coming and the menu stays.
    void load_side_mode(const std::string& scene);
    bool side_mode_here(const std::string& scene);
};

}  // namespace game
