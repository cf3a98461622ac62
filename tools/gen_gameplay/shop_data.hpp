#pragma once
// The shops' catalogue, designer data read from content/data/: the robots
// (with their cars) sold for coins in shop_robots.csv and the guns sold for
// gems in shop_guns.csv. A bad cell fails with the file, the row and the
// column; a catalogue the level rewards could never pay for fails too, so a
// price rise cannot make the shops unfinishable unnoticed.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gen_gameplay/model.hpp"

namespace gen {

struct ShopStats {
    double health = 0, power = 0, damage = 0, strength = 0;  // 0..100, the stat bars' range
};

// A sale that completes an achievement: the first or the second designated
// challenge robot (or gun).
enum class Challenge { None, First, Second };

struct ShopRobot {
    std::string name;      // shown on the card
    std::string car_name;  // its car form's name, shown under the car
    int price = 0;         // coins; 0 for a robot owned from the start
    bool owned = false;    // owned from the first launch
    ShopStats stats;
    Challenge challenge = Challenge::None;
};

struct ShopGun {
    std::string name;
    std::string model;  // pistol, rifle, shotgun, cannon, minigun or launcher
    C4 color{1, 1, 1, 1};
    int price = 0;  // gems; gun 1 is always owned and costs nothing
    ShopStats stats;
    Challenge challenge = Challenge::None;
};

struct ShopTables {
    std::vector<ShopRobot> robots;  // in carousel order, robot 1 first
    std::vector<ShopGun> guns;      // gun 1 first
};

// What the level rewards pay over one mode's levels, which the catalogue must
// not exceed.
struct Earnings {
    long long coins = 0, gems = 0;
    std::string source;  // the file they come from, for messages
};

// Reads shop_robots.csv and shop_guns.csv in `data`. `robots` is the number
// of robot models the generator builds (one row each, numbered 1, 2, 3...).
ShopTables shop_tables(const std::filesystem::path& data, std::size_t robots, const Earnings& earnings);

// The gun shop lays out this many guns at most, one button each.
inline constexpr std::size_t kMaxGuns = 6;

}  // namespace gen
