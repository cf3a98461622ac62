#pragma once
// One entry of the robot shop's carousel (a car-form or a robot display):
// its owned or locked look from its saved ownership key (the entry's object
// name), its links to the neighbouring entries, its turning model, and the
// buy, select and go-next buttons. Buying itself is the entry's buy dialog
// (`popupScript`).
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class popupScript;

class selectionValues : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _next1, _back1;  // the following and the preceding entry
    // The display model turning on its stand; its tweens (the tween kit, set
    // on it by the scene) resume when the entry shows.
    engine::Ref<engine::GameObject> _rotObj;
    engine::Ref<engine::GameObject> _select, _buy, locked, _price;
    // Ownership written the first time the entry is seen: 1 locked, 2 owned.
    int _plyrPref = 1;
    int _carNum = 0;
    engine::Ref<popupScript> _popup;
    engine::Ref<engine::AudioSource> _click;
    engine::Ref<engine::GameObject> _CarSelection, _gunSelection;
    bool car = false;
    bool unlocked = false;  // run time
    std::vector<engine::Ref<engine::GameObject>> itemToDisable, itemToEnable;

    // The skin controller on the same object (skin shop), when there is one.
    engine::Ref<engine::Component> skinsComtroller;

    static engine::Ref<selectionValues> selectionValuesInstance;  // the last entry created
    static engine::Ref<engine::GameObject> _next, _back;          // links of the last entry shown

    void awake() override;
    void on_enable() override;

    void _callNext();
    void _callBack();
    void _purchaseThisCar();
    void _selectThisCar();
    void _goNext();
    void OnCustomise();
    void OnBack();
    void OnSkinSelect();

    // The look of an owned or a locked entry.
    void show_ownership(bool owned);

    static void reflect(engine::TypeBuilder<selectionValues>& t);

private:
    void refresh_skins();
};

}  // namespace game
