// The level tables and briefing texts, read from the designer's files:
// levels.csv (every mode), challenge_levels.csv (challenge and time-limit),
// rhino_attack_levels.csv, city_destruction_levels.csv and briefings.json.
#include <string>

#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/texts.hpp"

namespace gen {

namespace {

// The kinds each spawner fills its waves with, as the columns name them.
const std::vector<std::string> kRampageKinds = {"SimpleRobot1", "SimpleRobot2", "SimpleRobot3", "Mech1",
                                                "Mech2",        "Mech3",        "Dog",          "Crocodile"};
const std::vector<std::string> kRhinoKinds = {"RhinoHunter", "HornedRhino", "SilverRage", "Mech3", "Dog", "Crocodile"};
// The dragon's targets the city can build a model of.
const std::initializer_list<std::string_view> kDragonTargets = {"", "Tank", "Tower", "Giant", "Rhino"};

// A level table: one row a level, numbered 1, 2, 3... in its "level" column.
csv::Table level_file(const std::filesystem::path& file, std::vector<std::string> columns) {
    columns.insert(columns.begin(), "level");
    csv::Table t = csv::Table::read(file, columns);
    t.expect_rows(LevelTables::kLevels, "a level");
    t.expect_numbered("level");
    return t;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Generous bounds: they catch a slipped digit, not a design choice.
constexpr int kMaxCount = 50;
constexpr int kMaxScore = 1000000;

}  // namespace

LevelTables level_tables(const std::filesystem::path& data) {
    LevelTables t;
    std::vector<std::string> districts;
    const csv::Table levels = level_file(data / "levels.csv", {"district", "coins", "gems", "start"});
    for (const csv::Row& r : levels.rows()) {
        districts.push_back(r.text("district"));
        t.level_reward.push_back(r.whole("coins", 0, kMaxScore));
        t.level_diamonds.push_back(r.whole("gems", 0, 10000));
        t.transf_id.push_back(r.choice("start", {"robot", "car"}) == "car" ? 1 : 0);
    }

    const Texts briefings = Texts::read(data / "briefings.json");
    const csv::Table challenge = level_file(data / "challenge_levels.csv", with({"score", "seconds"}, kRampageKinds));
    for (const csv::Row& r : challenge.rows()) {
        t.scores.push_back(r.whole("score", 1, kMaxScore));
        t.time_total.push_back(r.number("seconds", 1, 3600));
        int n = 0;
        for (const auto& kind : kRampageKinds) {
            t.rampage_waves[kind].push_back(r.whole(kind, 0, kMaxCount));
            n += t.rampage_waves[kind].back();
        }
        if (n == 0) r.fail(kRampageKinds.back(), "the level spawns nobody: every count of its row is 0");
        const std::size_t k = t.scores.size() - 1;
        t.rampage_statement.push_back(
            briefings.fill("rampage", {{"district", districts[k]}, {"score", std::to_string(t.scores[k])}}));
    }

    const csv::Table rhino = level_file(data / "rhino_attack_levels.csv", with({"bosses", "total"}, kRhinoKinds));
    for (const csv::Row& r : rhino.rows()) {
        t.rhino_id.push_back(r.whole("bosses", 1, 3) - 1);
        int wave = 0;
        for (const auto& kind : kRhinoKinds) {
            t.rhino_waves[kind].push_back(r.whole(kind, 0, kMaxCount));
            wave += t.rhino_waves[kind].back();
        }
        if (wave == 0) r.fail(kRhinoKinds.back(), "the level spawns nobody: every count of its row is 0");
        // The level is won when the total has been killed; a total below the
        // opening wave would leave enemies standing after the win.
        t.rhino_total.push_back(r.whole("total", wave, 10 * kMaxCount));
    }

    const csv::Table dragon =
        level_file(data / "city_destruction_levels.csv", {"kills", "targets_name", "target", "first"});
    for (const csv::Row& r : dragon.rows()) {
        t.enemies_amount.push_back(r.whole("kills", 1, kMaxCount));
        t.targets_names.push_back(r.text("targets_name"));
        LevelTables::DragonPlan plan;
        plan.row = r.row();
        plan.target = r.choice("target", kDragonTargets);
        if (!plan.target.empty())
            plan.first = r.number("first", 10, 200);
        else if (!r.empty("first"))
            r.fail("first", "a level with no target has no first distance; leave it empty");
        t.dragon_plans.push_back(plan);
        const std::size_t k = t.enemies_amount.size() - 1;
        t.city_destruction_obj.push_back(
            briefings.fill("city_destruction", {{"district", districts[k]},
                                                {"kills", std::to_string(t.enemies_amount[k])},
                                                {"targets_name", t.targets_names[k]}}));
    }

    t.open_world_statements = briefings.list("open_world_missions");
    t.rhino_statement = briefings.list("rhino_taunts");
    briefings.expect_all_used();
    return t;
}

}  // namespace gen
