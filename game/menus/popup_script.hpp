#pragma once
// The buy dialog of one shop entry: a robot for coins ("_coin", through the
// menu's coin counter) or a gun for gems ("Total_Dimond"). Either needs
// strictly more than the price. A sale is charged once: an item already
// owned is not sold again, and a completed sale closes the confirmation so
// that a second press cannot reach it.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class coinValue;

class popupScript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _parent;  // the shop entry this dialog sells
    // Success panel, not-enough-money panel, the confirmation panel.
    engine::Ref<engine::GameObject> congrats, _noCash, _purchase;
    int requiredCash = 0;  // coins for a robot, gems for a gun
    engine::Ref<engine::AudioSource> _click;
    engine::Ref<coinValue> _coinVal;  // the menu's coin counter
    bool _cars = true;  // a robot paid in coins; otherwise a gun paid in gems
    bool isChallengeCarOne = false, isChallengeCarTwo = false;
    bool isChallengeGunOne = false, isChallengeGunTwo = false;

    static engine::Ref<popupScript> PopoUpinstance;  // the last dialog created

    void awake() override;
    void _yes();
    void _no();

    static void reflect(engine::TypeBuilder<popupScript>& t);

private:
    void sell_robot();
    void sell_gun();
    // Saves the entry as owned; false (and nothing to charge) when it
    // could not be saved.
    void record_owned();
    // Hides the dialog with its three panels.
    void close();
};

}  // namespace game
