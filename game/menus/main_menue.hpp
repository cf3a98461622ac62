#pragma once
// The main menu: records the achievements the menu checks, keeps the first
// gun owned, shows the profile on the very first start, loops the menu's cut
// scene behind the panels, and carries the buttons' operations (play, exit
// with its confirmation, rate, more games, share).
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class mainMenue : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _carSelection;  // the robot shop panel
    engine::Ref<engine::AudioSource> _click, ok;
    engine::Ref<engine::GameObject> _exitPanel, mainMenu, levelSelection;
    engine::Ref<engine::Transform> cutScenePos;
    engine::AssetRef<engine::Template> cutSceneClone;
    engine::Ref<engine::GameObject> clone;  // run time: the cut scene playing
    engine::Ref<engine::GameObject> PlayerProfile;

    static engine::Ref<mainMenue> instance;

    // The cut scene loops by being replaced this often.
    static constexpr double kCutSceneSeconds = 19;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    void _playGame();
    void exit();
    void yes();
    void no();
    void _rate();
    void _more();
    void OnShare();
    void OnMode(int id);
    void TriigerAds(int adsID);
    void DestroyCutScene();

    static void reflect(engine::TypeBuilder<mainMenue>& t);

private:
    void spawn_cut_scene();
    void drop_cut_scene();
    void record_achievements();
};

}  // namespace game
