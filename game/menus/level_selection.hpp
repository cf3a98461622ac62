#pragma once
// A level list: opens the levels of the current mode up to the highest one
// unlocked (the mode's level key), highlights that one, and starts a level
// through the loading panel. Its levels come in three pages of buttons,
// turned by the page buttons: the page on screen is the one of `pages`
// shown, and `LevelsAnim`'s state machine (if set) gets the trigger
// "pannel1".."pannel3" to animate the turn.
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

class LevelSelection : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Button>> buttons;        // index = level index
    std::vector<engine::Ref<engine::GameObject>> isSelected;  // highlight per level
    std::vector<engine::Ref<engine::GameObject>> locked;      // lock overlay per level
    int levelId = 0;
    engine::Ref<engine::GameObject> laodingPanel;
    engine::Ref<engine::Button> NextBtn, PreviousBtn;
    engine::Ref<engine::GameObject> LevelsAnim;
    std::vector<engine::Ref<engine::GameObject>> pages;  // the buttons of each page
    int indexno = 0;  // the page on screen, from 0

    // The last page without a list of pages (three pages of ten).
    static constexpr int kLastPage = 2;
    static constexpr double kLoadingDelay = 0.1;

    void start() override;
    void on_enable() override;

    void LevelSelect(int id);
    void OnSelect();
    void Loading();
    void ShowAds();
    void OnNextClick();
    void OnPreviousClick();

    static void reflect(engine::TypeBuilder<LevelSelection>& t);

private:
    // The value of the current mode's level key: the highest level open.
    int highest_open();
    void lay_out();
    void show_highlight(int id);
    void turn_to(int page);
    int last_page() const;
    bool clamped_ = false;
};

}  // namespace game
