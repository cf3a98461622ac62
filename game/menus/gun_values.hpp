#pragma once
// One entry of the gun shop: its owned or locked look from its saved
// ownership key (the entry's object name, e.g. "gun_1"; a gun never seen
// before is locked), and its buy, select and go-next buttons. Buying is the
// entry's buy dialog (`popupScript`, paid in gems).
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class popupScript;

class gunValues : public engine::Behaviour {
public:
    bool _isGun = false;  // a sellable gun; other entries have no ownership look
    int gunNum = 0;
    engine::Ref<engine::GameObject> _select, _buy, locked, _price;
    engine::Ref<popupScript> _popup;
    engine::Ref<engine::GameObject> parent;        // the panel the entry belongs to
    engine::Ref<engine::GameObject> mapSelection;  // shown once this gun is picked
    engine::Ref<engine::GameObject> loading;       // shown by the go-next button
    engine::Ref<engine::AudioSource> _click;

    static engine::Ref<gunValues> gunValuesInstance;  // the last gun entry shown
    static int _gunSelected;  // the gun last picked here (nothing reads it)

    void on_enable() override;

    void _purchaseThisGun();
    void _selectThisGun();
    void _gunSelectedGoNext();

    // The look of an owned or a locked gun.
    void show_ownership(bool owned);

    static void reflect(engine::TypeBuilder<gunValues>& t);
};

}  // namespace game
