#pragma once
// Every enemy of a gameplay level: a soldier on the navigation mesh, a drone
// flying beside the player, or a passive target that only takes damage. The
// kind comes from the template's flags (`isDrone`, `OtherObject`).
//
// Once a second the attack decision chooses between waiting, chasing and
// firing; hits play a reaction and cost health; death pays the director,
// counts the kill for the mode, tells the spawners and removes the body.
//
// The source is split by topic: enemy_controller.cpp (moments, the player,
// animation flags, registration), enemy_controller_ai.cpp (attack decision,
// fire and reload, patrol, alert, drone flight and salvo) and
// enemy_controller_death.cpp (damage and death).
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class NavAgent;
class Animator;
class WeaponLauncher;
}  // namespace engine

namespace game {

// Only Walk changes anything (it runs the patrol loop); the others behave alike.
enum class E_Behave { Idle = 0, Walk = 1, Chase = 2, Attack = 3 };

class Enemy_Controller : public engine::Behaviour {
public:
    using GO = engine::Ref<engine::GameObject>;
    using Clip = engine::AssetRef<engine::AudioClip>;
    using TemplateRef = engine::AssetRef<engine::Template>;

    // ---- Designer-set ----
    E_Behave E_B = E_Behave::Chase;
    float Walk_Time = 0;
    float range = 10.5f;  // fire range
    float range2 = 0;     // leash distance
    float Health = 100;
    engine::Ref<engine::Image> Health_Bar;
    bool isMac = false;
    bool isDrone = false, OtherObject = false;
    bool isDragon = false;
    bool bUILGING = false, isDragon1 = false, isgorilla = false;
    bool MovingEnemy = false;
    bool right = false;
    bool ISCanMove = false;
    bool cacShoot = false;
    int id = 0;
    int points = 0;
    GO Weapon, Crouch_Weapon;
    GO Head;
    GO Aim_Point;
    TemplateRef Bullet;
    Clip Fire_Sound;
    Clip death_sound;
    TemplateRef flash;
    engine::Ref<engine::WeaponLauncher> weapon, weapon1;

    // ---- Run-time state ----
    GO Player;
    bool Alert = false;
    bool isShooting = false;
    bool randomAnimCheck = false;
    bool react = false;
    float Change_P_T = 0;
    float Movement_T = 0;
    bool DiedOnce = false, Death = false, death = false;
    engine::Ref<engine::NavAgent> E_Nav;
    engine::Ref<engine::Animator> E_Anim;

    // Shared by every enemy; the spawners listen while they are enabled.
    static engine::StaticEvent<int> enemyDeath;
    static engine::StaticEvent<int> DroneDeath;

    // The game's fixed numbers.
    static constexpr double kFirstDecision = 2;  // seconds to the first attack decision
    static constexpr double kDecisionInterval = 1;
    static constexpr double kReloadPause = 1.8;
    static constexpr double kHitReaction = 0.44;
    static constexpr float kMaxFireDelay = 1.2f;
    static constexpr float kDroneSpeed = 20;  // metres per second toward its slot
    static constexpr float kSlideSpeed = 3;   // metres per second with ISCanMove
    static constexpr float kBulletImpulse = 50;

    // ---- Moments ----
    void start() override;
    void update() override;

    // ---- Operations ----
    void AttackPlayer();
    void shootPlayer();
    void Shoot_Weapon();
    void Stop_All_Anims();
    void Alert_Enemy();
    void Stop_Enemies();
    void Damage(float D);
    void Died();
    // Bound to animation events that need no logic.
    void Stop_Muzzle() {}
    void getPosition() {}
    void DragonFly() {}

    // ---- Timed sequences ----
    engine::Sequence Movement();
    engine::Sequence FIREE();
    engine::Sequence RandomAnim();
    engine::Sequence Alert_Postion_Change();
    engine::Sequence React();
    engine::Sequence Shoot();

    [[nodiscard]] bool is_soldier() const { return !isDrone && !OtherObject; }
    // Seconds a drone of this id waits before its salvo; negative for an id
    // that never fires.
    [[nodiscard]] static double salvo_delay(int drone_id);
    // Where a drone of this id flies, relative to the player; false for an
    // id without a slot.
    [[nodiscard]] static bool drone_slot(int drone_id, engine::Vec3& offset);

    static void reflect(engine::TypeBuilder<Enemy_Controller>& t);

private:
    // Copies the tracked player into Player while the director reports a
    // player form and the minimap tracks a body.
    void refresh_player();
    [[nodiscard]] bool active() const { return game_object().active_in_hierarchy(); }
    // Starts one of this enemy's own sequences by name, only while active.
    void start_own(engine::Sequence seq, std::string_view name);
    void stop_sequences();
    void face_player();
    void stop_agent(float acceleration);
    void begin_reload(bool sidestep);
    void set_bool(std::string_view name, bool on);
    void set_trigger(std::string_view name);
    void set_integer(std::string_view name, int v);
    [[nodiscard]] bool get_bool(std::string_view name) const;

    void remove_soldier();
    void remove_drone();
    void remove_passive_target();
    void spawn_flash(bool body_rotation);
    void play_death_vo();
    void pay_score();
};

}  // namespace game
