#pragma once
// The gun shop panel: picks one of the robot's guns (numbered from 1), shows
// it on the robot with its name and four stat sliders, and goes on to
// gameplay. The gun picked lives in the static `_gunSelected`, which the
// gameplay scene reads; it survives the scene load.
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/menus/shop_item.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class gunSelection : public engine::Behaviour {
public:
    // The gun picked, counted from 1. Opening the shop picks gun 1, which
    // is always owned; a run that starts in gameplay without the shop has it too.
    static int _gunSelected;

    // The robot holding each gun, by gun number; entry 0 is not used.
    std::vector<engine::Ref<engine::GameObject>> _rob;
    std::vector<engine::Ref<engine::Slider>> sliders;  // health, power, damage, strength
    // By gun number - 1.
    std::vector<float> health, power, damage, strength;
    std::vector<std::string> names;
    std::vector<engine::Ref<engine::GameObject>> isSelected;
    engine::Ref<engine::Text> gunName;
    engine::Ref<engine::GameObject> _carSelection, _gunSelection;
    engine::Ref<engine::AudioSource> _click;

    static constexpr const char* kGameplayScene = "_gamePlay";

    // The shop shown: gun 1 is picked, whatever was picked before.
    void on_enable() override;

    void _selectGun(int gun);
    void _gunSelectedGoNext();
    void goback();
    void TriigerAds(int adsID);

    static void reflect(engine::TypeBuilder<gunSelection>& t);

private:
    // Shows gun `gun` on the robot, its highlight, name and stats.
    void show_gun(int gun);
    engine::Sequence load_gameplay();
    shop::StatSliders stats_{"gunSelection"};
    std::unordered_set<std::string> reported_;
};

}  // namespace game
