#pragma once
// The ground drone: it drives over the navigation mesh to where it last saw
// the player, looks ahead with a vision ray, and once the ray meets the
// player it stops, turns to face it and fires a bullet every FIRE_TIME
// seconds until the player is out of its sight again.
//
// Searching: it heads for the player's position as it was when the search
// began, and begins a new search on arriving within SEARCH_RADIUS of that
// spot (on every axis) or when it stands still (a destination it cannot
// reach).
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class NavAgent;
}  // namespace engine

namespace game {

class brunDronnerAI : public engine::Behaviour {
public:
    // ---- Designer-set ----
    float VISION_LENGTH = 50;   // metres
    float FIRE_TIME = 1;        // seconds between shots
    float BULLET_LIFETIME = 10;  // seconds
    engine::Ref<engine::GameObject> playerRef;
    engine::AssetRef<engine::Template> droneBullet;
    engine::Ref<engine::Transform> droneBulletSpawn;

    // ---- Run-time state ----
    float SEARCH_RADIUS = 5;
    engine::Vec3 playerPosition{};  // where the current search heads
    bool startSearch = false;
    bool turret = false;            // the player is in sight
    engine::Vec3 facing{};
    engine::Ref<engine::NavAgent> agent;

    static constexpr float kBulletForce = 500;

    // ---- Moments ----
    void start() override;
    void update() override;

    // ---- Operations ----
    void shoot();

    static void reflect(engine::TypeBuilder<brunDronnerAI>& t);

private:
    void search();
    [[nodiscard]] bool sees_player() const;
};

}  // namespace game
