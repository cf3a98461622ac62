// The level tables and briefing texts: 30 levels, a progression that starts
// gentle and ends with long, crowded fights.
#include <stdexcept>

#include "tools/gen_gameplay/gameplay.hpp"

namespace gen {

namespace {

// Where each challenge and time-limit level takes place, for its briefing.
const char* const kDistricts[] = {
    "the Old Market",    "Harbour Row",        "the Glass Quarter", "Foundry Lane",     "Neon Square",
    "the Rail Yards",    "Skyline Avenue",     "the Canal Docks",   "Copper Hill",      "the Power Plant",
    "Station Plaza",     "the Tower Mile",     "Ironworks Bridge",  "the Night Bazaar", "Central Park",
    "the Freight Depot", "Mirror Heights",     "the Dam Road",      "Chrome Boulevard", "the Old Fort",
    "Signal Hill",       "the Warehouse Belt", "Sunset Strip",      "the Reactor Ring", "Bay Bridge",
    "the Capitol",       "Storm Point",        "the Mech Foundry",  "Zenith Tower",     "the City Core"};

// Read only by city destruction; the first ten name what the dragon burns in its levels.
const char* const kTargetNames[] = {"Tanks",          "Watch towers", "Tanks",         "Rock giants", "Rhino bots",
                                    "Watch towers",   "Tanks",        "Watch towers",  "Rock giants", "Tanks",
                                    "Rhino bots",     "Guard bots", "Drones",        "Dog bots",   "Tanks",
                                    "Crocodile bots", "Rhino bots", "Drones",        "Guard bots", "Walltrom bots",
                                    "Tanks",          "Dog bots",   "Rhino bots",    "Drones",     "Crocodile bots",
                                    "Guard bots",     "Tanks",      "Walltrom bots", "Rhino bots", "Boss bots"};

}  // namespace

// Builds one row per level across parallel vectors: index k holds level k + 1, so index 0 is the
// first level and index 29 the last. The steps run in a fixed order, because the briefing texts
// quote numbers out of scores and enemies_amount and so need both tables filled first. The
// statement lists near the end are plain pools of lines, not per-level tables.
LevelTables level_tables() {
    LevelTables t;
    // The literal tables must hold exactly kLevels values each. Adding or removing a level means
    // editing all of them together with the district and target name arrays above.
    t.scores = {300,  400,  500,  650,  800,  950,  1100, 1300, 1500, 1700, 1900, 2100, 2350, 2600, 2850,
                3100, 3400, 3700, 4000, 4300, 4600, 5000, 5400, 5800, 6200, 6600, 7000, 7500, 8000, 8500};
    // City destruction's kill targets: a dragon burns one big target at a time.
    t.enemies_amount = {3,  4,  4,  4,  5,  5,  6,  6,  7,  8,  15, 16, 17, 18, 19,
                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 34, 36, 40};
    // Seconds: the time budget grows a little slower than the score target.
    t.time_total = {120, 120, 130, 135, 140, 150, 155, 160, 170, 175, 180, 190, 195, 200, 210,
                    215, 220, 230, 235, 240, 250, 255, 260, 270, 275, 280, 285, 290, 295, 300};
    for (int k = 0; k < LevelTables::kLevels; ++k) {
        // A straight line from 100 for the first level (k = 0) to 1550 for the last (k = 29).
        t.level_reward.push_back(100 + 50 * k);
        // Integer division makes this a staircase: k = 0, 1 and 2 give 1 diamond, k = 3 gives 2,
        // and k = 29 gives 1 + 9 = 10.
        t.level_diamonds.push_back(1 + k / 3);
    }
    // Which rhino-attack briefing each level shows: one, two or three enemies.
    t.rhino_id = {0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 2, 2, 2, 2, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 2, 2, 2, 2, 2};
    // Most levels start on foot; every fifth starts behind the wheel.
    for (int k = 0; k < LevelTables::kLevels; ++k) t.transf_id.push_back(k % 5 == 4 ? 1 : 0);

    // Texts are generated from the tables instead of typed out, so a changed score or kill count
    // shows up in its briefing without a second edit.
    for (int k = 0; k < LevelTables::kLevels; ++k) {
        // Held as a std::string so that joining it to a literal with + compiles; two plain
        // character pointers cannot be added.
        const std::string where = kDistricts[k];
        const std::string score = std::to_string(t.scores[static_cast<std::size_t>(k)]);
        t.targets_names.push_back(kTargetNames[k]);
        // The first level reads "Enemy machines have taken the Old Market. Smash them and score
        // 300 points to drive them out."
        t.rampage_statement.push_back("Enemy machines have taken " + where + ". Smash them and score " + score +
                                      " points to drive them out.");
        // The target names are plural, which fits as the smallest amount is 3: the first level
        // ends in "destroy 3 Tanks."
        t.city_destruction_obj.push_back("As the dragon, burn through " + where + ": destroy " +
                                         std::to_string(t.enemies_amount[static_cast<std::size_t>(k)]) + " " +
                                         kTargetNames[k] + ".");
    }
    // Twelve lines, not one per level, so this list has no place in the size checks below.
    t.open_world_statements = {"Find the burger cart by the central park and take it for a spin.",
                               "Collect three nitrous cans on the avenues.",
                               "Drive to the harbour before the clock runs out.",
                               "Clear the enemy drones above the glass quarter.",
                               "Deliver the patient to the hospital on foot.",
                               "Reach the top of the tallest tower.",
                               "Destroy the enemy convoy on the ring road.",
                               "Buy a coffee at the kiosk near the station.",
                               "Escort the Toyota to the bridge.",
                               "Wreck five enemy cars with rockets.",
                               "Find the hidden gem in the old market.",
                               "Defeat the rhino boss at the city core."};
    t.rhino_statement = {"You call that armour? I have eaten tougher cans for breakfast!",
                         "This city belongs to the herd now, little robot.",
                         "Run while your bolts are still tight!",
                         "My horns have flattened better machines than you.",
                         "Every street you walk is already mine.",
                         "Come closer. I want to hear you crunch."};

    // A miscounted table stops the generator with an exception that names it, before a short or
    // overlong table can be returned.
    auto check = [](std::size_t n, const char* table) {
        if (n != LevelTables::kLevels) throw std::logic_error(std::string(table) + " needs one entry a level");
    };
    check(t.scores.size(), "scores");
    check(t.enemies_amount.size(), "EnemiesAmount");
    check(t.time_total.size(), "timeTotal");
    check(t.rhino_id.size(), "rhinoId");
    check(t.targets_names.size(), "targetsNames");
    return t;
}

}  // namespace gen
