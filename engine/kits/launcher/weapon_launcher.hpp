#pragma once
// A weapon launcher: fires rockets at the nearest object carrying one of its
// target tags, at most once per fire_rate seconds. Shoot and LaunchWeapon are
// the operations the game and its scenes call; both fire once with the
// launcher's own settings, and neither does anything while the launcher is
// disabled or its object is put away (the game hides every launcher when a
// level ends).
//
// With ShowHUD set, the launcher keeps a lock on the nearest target in range
// every frame and shows its `hud` mark while it has one.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/asset.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class AudioSource;
class Rocket;

class WeaponLauncher : public Behaviour {
public:
    std::vector<std::string> target_tags;
    // Seconds between rockets.
    float fire_rate = 0.5f;
    // Its root should carry a Rocket; a template without one is launched as it is.
    AssetRef<Template> rocket;
    // Where rockets leave; the launcher's own transform when empty.
    Ref<Transform> muzzle;
    // How far it looks for targets.
    float range = 300;
    // Rockets leave pointing at their target; otherwise along the muzzle, turning as they fly.
    bool launch_at_target = true;
    // The game's name; switches the lock-on mark.
    bool ShowHUD = false;
    Ref<GameObject> hud;
    Ref<AudioSource> launch_sound;
    // The body carrying the launcher, which its rockets never strike or
    // target; the launcher's root object when empty.
    Ref<GameObject> owner;

    // The lock kept for the HUD (empty while ShowHUD is clear).
    Ref<GameObject> locked_target;

    bool shoot();
    bool launch_weapon() { return shoot(); }
    // Active, enabled, given a rocket and past the rate's wait.
    [[nodiscard]] bool can_fire() const;
    [[nodiscard]] GameObject* nearest_target() const;

    [[nodiscard]] int shots() const { return shots_; }
    [[nodiscard]] GameObject* last_rocket() const { return last_.get(); }

    // Every launcher of the world (in hierarchy order); put-away ones too when asked.
    static std::vector<WeaponLauncher*> find_all(World& world, bool include_inactive = false);

    void update() override;
    void on_disable() override;

    static void reflect(TypeBuilder<WeaponLauncher>& t);

private:
    [[nodiscard]] GameObject* body() const;
    void show_hud(bool on);

    double next_fire_ = -std::numeric_limits<double>::infinity();
    int shots_ = 0;
    Ref<GameObject> last_;
};

}  // namespace engine
