#pragma once
// The enemy kinds and their stats, read from the designer's files:
// enemies.csv (the soldiers), drones.csv, bullets.csv and dragon_targets.csv
// (what the dragon burns in city destruction).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gen_gameplay/model.hpp"

namespace gen {

// A crocodile is a quadruped built long and low.
enum class Build { Biped, Quadruped, Crocodile };
// What the kind fires: its own shots on the fire clip's events only, a
// shoulder-mounted ShootGun (two barrels or one), or the bosses' twin gun
// that also answers the clip's "Shoot_Weapon" events.
enum class Gun { Hands, TwinCannon, SingleCannon, BossTwin };

struct Kind {
    std::string name;
    int id = 0;      // the kind number the spawners replace by
    int points = 0;  // paid at death outside rhino-attack levels
    double health = 100;
    Build build = Build::Biped;
    double scale = 1;
    double speed = 4;  // metres a second on the mesh
    // Fire range. Kept short: a soldier stops where it first comes this close,
    // and a longer reach would leave it in an alley behind a corner, out of
    // sight of the player's rockets.
    double range = 20;
    double leash = 600;  // put away beyond this while the player flies high
    Gun gun = Gun::Hands;
    std::string bullet;     // a row of bullets.csv
    bool sidestep = false;  // steps aside as it starts a reload
    bool horns = false, bite = false;
    C4 main, accent, glow;
};

struct Drone {
    std::string name;
    int id = 0;  // its slot beside the player
    int points = 0;
    double health = 100;
    C4 main, glow;
};

struct BulletKind {
    std::string name;  // the template's name
    double damage = 0, size = 0;
    double push = 0;  // the gun's shove; 0 for bullets that carry their own speed only
    C4 color;
};

// A passive target of the city-destruction levels.
struct DragonTarget {
    std::string name;
    // A hit takes a tenth of its damage plus 2.5: 27.5 for a fireball.
    double health = 0;
    int points = 0;
    V3 collider_center, collider_size;
    bool on_pavement = false;  // towers stand beside the road, the rest on it
};

struct EnemyTables {
    std::vector<Kind> kinds;
    std::vector<Drone> drones;
    std::vector<BulletKind> bullets;
    std::vector<DragonTarget> targets;
    // By name; `wanted_by` says who asks, for the message when it is missing.
    const Kind& kind(const std::string& name, const std::string& wanted_by) const;
    const DragonTarget& target(const std::string& name, const std::string& wanted_by) const;
    std::filesystem::path data;
};
EnemyTables enemy_tables(const std::filesystem::path& data);

}  // namespace gen
