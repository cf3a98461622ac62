#pragma once
// The selection carrier: takes the chosen mode, level and robot from the
// menus into the gameplay scene and survives scene loads.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LevelID : public engine::Behaviour {
public:
    int modeID = 0;
    int ID = 0;
    int carID = 0;
    bool gameStarted = false;
    bool levelCompleted = false;  // declared; nothing reads or writes it
    engine::Ref<engine::AudioSource> _clicK;

    // The one registered carrier, which survives scene loads; a carrier
    // created while another is registered removes itself.
    static engine::Ref<LevelID> instance;

    void awake() override;
    static void reflect(engine::TypeBuilder<LevelID>& t);
};

}  // namespace game
