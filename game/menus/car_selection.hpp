#pragma once
// The robot shop panel: a carousel of the robots, each shown as its car form
// and its robot on their stands, with four stat sliders. The carousel
// position is mirrored into the selection carrier's `carID`, whether or not
// the robot on screen is owned; only an owned one offers the select button
// that leads on to the gun shop.
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "game/menus/shop_item.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class carSelection : public engine::Behaviour {
public:
    // Carousel position, 0 .. one less than the number of robots.
    static int carID;
    // The entry on screen at the last carousel step, or the number of the
    // robot last picked.
    static int _carSelected;

    // One per robot, in carousel order; each carries a `selectionValues`.
    std::vector<engine::Ref<engine::GameObject>> _car, _rob;
    std::vector<engine::Ref<engine::Slider>> sliders;  // health, power, damage, strength
    std::vector<float> health, power, damage, strength;  // one per robot
    engine::Ref<engine::GameObject> _carSelection, meinMenu;
    engine::Ref<engine::AudioSource> _click;

    // The shop shown: back to the first robot.
    void on_enable() override;

    void _selectNext();
    void _selectBack();
    void SliderValues();
    void goback();
    void ShowAds();
    void TriigerAds(int adsID);

    static void reflect(engine::TypeBuilder<carSelection>& t);

private:
    // Moves the carousel position by `step`, wrapping round the robots, and
    // steps the displays on screen with `go` (`_callNext` or `_callBack`).
    void step(int by, void (*go)(engine::GameObject&));
    int robots() const;
    shop::StatSliders stats_{"carSelection"};
};

}  // namespace game
