#pragma once
// The gun of the third-person shooter kit: spawns a projectile at the muzzle,
// aimed at the crosshair's aim point, at most once per fire_rate seconds.
//
// With use_input it fires while the fire button is held. Putting the weapon
// away (the game does it when the robot casts a power) stops the firing until
// the weapon comes out again: by take_weapon_out, or by a fresh press of the
// fire button, so a button held through the put-away does not keep shooting.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/asset.hpp"
#include "engine/kits/shooter/shooter_projectile.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class AudioSource;
class Crosshair;
class ShooterProjectile;

class ShooterGun : public Behaviour {
public:
    // Its root must carry a ShooterProjectile (or a game type derived from it).
    AssetRef<Template> projectile;
    // Where shots leave, the gun's own transform when empty.
    Ref<Transform> muzzle;
    // Without one, or while it is disabled, the gun fires along the muzzle.
    Ref<Crosshair> crosshair;
    // Seconds between shots.
    float fire_rate = 0.1f;
    float projectile_speed = 60;
    // How far a shot along the muzzle looks for something to hit.
    float range = 200;
    // Shots may fly this far past the aim point, so a target that steps
    // back while the shot is on its way is still struck.
    float overshoot = 1;
    std::uint32_t layer_mask = kDefaultRaycastLayers;
    // The shooter's body, which its shots pass through; the gun's root object when empty.
    Ref<GameObject> owner;
    bool use_input = false;
    std::string fire_button = "Fire1";
    bool weapon_out = true;
    Ref<AudioSource> shot_sound;
    // Spawned at the muzzle (following it) for each shot.
    AssetRef<Template> muzzle_flash;
    float muzzle_flash_time = 0.2f;

    // Raised by every put_weapon_away: whatever the weapon was doing (a
    // grenade about to be thrown) cancels itself here.
    StaticEvent<ShooterGun&> weapon_put_away;

    // Fires one shot if the weapon is out, the gun is active and the rate
    // allows; returns whether it did.
    bool fire();
    // Selects no weapon and cancels what the weapon was doing.
    void put_weapon_away();
    void take_weapon_out();
    // Out, active and past the rate's wait.
    [[nodiscard]] bool can_fire() const;

    [[nodiscard]] int shots() const { return shots_; }
    [[nodiscard]] ShooterProjectile* last_projectile() const { return last_.get(); }

    void update() override;

    static void reflect(TypeBuilder<ShooterGun>& t);

private:
    double next_fire_ = -std::numeric_limits<double>::infinity();
    int shots_ = 0;
    bool warned_ = false;
    Ref<ShooterProjectile> last_;
};

}  // namespace engine
