// The gameplay generator on edited copies of content/data/: an edit of one
// cell reaches the scene field it feeds, and a bad edit stops the run with a
// message naming the file, the row and the column.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tools/gen_gameplay/gameplay.hpp"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives "",
// which makes DataCopy::set throw at lines.at(0) and DataCopy::replace fail its assertion.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before the generator opens the file.
void spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A scratch copy of the game's data files, edited cell by cell.
class DataCopy {
public:
    // Needs a running test, whose name goes into the folder's name; the process id keeps test
    // processes running side by side apart. Two copies alive in one test would share the folder,
    // and the second would wipe the first one's edits.
    DataCopy() {
        dir_ = fs::temp_directory_path() /
               ("gameplay-data-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left; copy_file throws when its
        // target exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& e : fs::directory_iterator(fs::path(MECHCITY_CONTENT_DIR) / "data"))
            fs::copy_file(e.path(), dir_ / e.path().filename());
    }
    // The folder goes with the object, so hand a DataCopy on by reference: a copied object would
    // hold the same path and delete the folder when it ends.
    ~DataCopy() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }

    // Sets the cell at `row` (the file's line, the header being 1) and `column` of a CSV file.
    void set(const std::string& file, int row, const std::string& column, const std::string& value) const {
        // The line is split at each comma, quoted or not, and joined again with commas. The cells
        // left alone therefore keep their text, but a quoted comma ahead of the wanted column
        // would shift the count.
        std::istringstream in(slurp(dir_ / file));
        std::vector<std::string> lines;
        // Blank lines are kept as entries, so index + 1 stays the line number that the reader's
        // messages use.
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        auto cells = [](const std::string& line) {
            std::vector<std::string> out;
            std::stringstream s(line);
            for (std::string c; std::getline(s, c, ',');) out.push_back(c);
            // getline yields nothing after a final comma: "a,b," gives only "a" and "b". Without
            // the added empty cell the rejoined row would be one cell short, and the run would
            // stop on its shape instead of on the edit.
            if (!line.empty() && line.back() == ',') out.emplace_back();
            return out;
        };
        const auto header = cells(lines.at(0));
        const auto at = std::find(header.begin(), header.end(), column);
        // A fatal assertion only returns from this function, and needs it to return void. The
        // calling test carries on with the file unedited.
        ASSERT_NE(at, header.end()) << file << " has no column " << column;
        // `row` counts from 1 and the vector from 0, so row 2, the first level, is lines[1]. A row
        // past the end throws std::out_of_range.
        auto row_cells = cells(lines.at(static_cast<std::size_t>(row - 1)));
        row_cells.at(static_cast<std::size_t>(at - header.begin())) = value;
        std::string joined;
        for (std::size_t k = 0; k < row_cells.size(); ++k) joined += (k ? "," : "") + row_cells[k];
        lines[static_cast<std::size_t>(row - 1)] = joined;
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        spit(dir_ / file, text);
    }
    // The rows below the dropped one move up a line, so any row number used afterwards counts in
    // the shortened file.
    void drop_row(const std::string& file, int row) const {
        std::istringstream in(slurp(dir_ / file));
        std::string text, l;
        for (int n = 1; std::getline(in, l); ++n)
            if (n != row) text += l + "\n";
        spit(dir_ / file, text);
    }
    // Replaces the one occurrence of `from` in a text file.
    void replace(const std::string& file, const std::string& from, const std::string& to) const {
        // Only the first match is replaced, so `from` must be long enough to be unique. The
        // assertion below catches game texts that were reworded without this test.
        std::string text = slurp(dir_ / file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        spit(dir_ / file, text.replace(at, from.size(), to));
    }

private:
    fs::path dir_;
};

// The whole run; the error it stops with, or "".
std::string run(const DataCopy& data, gen::Output* out = nullptr) {
    // Takes the generated files when the caller wants only the error.
    gen::Output scratch;
    try {
        // Any std::exception becomes the returned text, not just the CSV reader's Error, because
        // the JSON files and the checks across files can stop the run too.
        gen::generate(out ? *out : scratch, data.dir());
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Searches depth first, an object's own components before its children, and returns the "fields"
// of the first match, or null. The pointer leads into the JSON passed in, which must outlive it.
const nlohmann::json* component(const nlohmann::json& objects, const std::string& type) {
    for (const auto& o : objects) {
        if (o.contains("components"))
            for (const auto& c : o.at("components"))
                if (c.at("type") == type) return &c.at("fields");
        if (o.contains("children"))
            if (const auto* f = component(o.at("children"), type)) return f;
    }
    return nullptr;
}

// Finds the first object of that name, a parent before its children. Each object visited must have
// a "name", since at() throws without one; "children" may be absent.
const nlohmann::json* object(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects) {
        if (o.at("name") == name) return &o;
        if (o.contains("children"))
            if (const auto* f = object(o.at("children"), name)) return f;
    }
    return nullptr;
}

// File rows and array indices differ by two: row 2 is level 1 at index 0, row 4 is index 2, and
// row 31 is level 30 at index 29.
TEST(GameplayData, AnEditedCellReachesTheSceneField) {
    DataCopy data;
    // Distinct values, so a column read into the wrong field shows.
    data.set("challenge_levels.csv", 2, "Dog", "7");
    data.set("challenge_levels.csv", 2, "Crocodile", "8");
    data.set("challenge_levels.csv", 31, "seconds", "299.5");
    data.set("rhino_attack_levels.csv", 4, "SilverRage", "4");
    data.set("rhino_attack_levels.csv", 4, "total", "9");
    data.set("levels.csv", 3, "coins", "777");
    data.set("levels.csv", 3, "gems", "9");
    data.set("levels.csv", 2, "start", "car");
    data.set("levels.csv", 2, "district", "Bolt Street");
    data.set("city_destruction_levels.csv", 3, "kills", "2");
    data.replace("briefings.json", "Run while your bolts are still tight!", "Stay and rust!");
    data.replace("hud.json", "\"RETRY\"", "\"AGAIN\"");
    data.replace("achievements.json", "\"claim_coins\": 300", "\"claim_coins\": 450");
    data.replace("achievements.json", "Ride the dragon", "Tame the dragon");
    gen::Output out;
    // Fatal, as the lookups below would throw on a scene that was not generated.
    ASSERT_EQ(run(data, &out), "");
    // `auto` copies the objects out of the parsed document, which is a temporary. A reference here
    // would dangle, and so would each pointer the lookups return.
    const auto scene = nlohmann::json::parse(out.files().at("scenes/_gamePlay.json")).at("objects");

    const auto& director = *component(scene, "mycontroller");
    EXPECT_EQ(director.at("LevelReward")[1], 777);
    EXPECT_EQ(director.at("LevelDiamonds")[1], 9);
    EXPECT_EQ(director.at("transfID")[0], 1);
    EXPECT_EQ(director.at("timeTotal")[29], 299.5);
    // The one edit of "kills" to 2 is checked in three places: this count, the briefing's sentence
    // and the number of objects under Level02.
    EXPECT_EQ(director.at("EnemiesAmount")[1], 2);
    EXPECT_EQ(director.at("rhinoStatement")[2], "Stay and rust!");
    // Only the district is set by this test. The 300 and the wording around it are not, so a
    // change to the game's own data can alter the expected sentence.
    EXPECT_EQ(director.at("rampageStatement")[0],
              "Enemy machines have taken Bolt Street. Smash them and score 300 points to drive them out.");
    EXPECT_EQ(director.at("CityDistructionOBJ")[1], "As the dragon, burn through Harbour Row: destroy 2 Watch towers.")
        << "the city-destruction briefing takes the level's kills";
    const auto& rampage = *component(scene, "RampageModeSpawner");
    EXPECT_EQ(rampage.at("dogNo")[0], 7);
    EXPECT_EQ(rampage.at("crocodileNo")[0], 8);
    const auto& rhino = *component(scene, "EnemySpawner");
    EXPECT_EQ(rhino.at("smartRobot")[2], 4);
    EXPECT_EQ(rhino.at("totalEnemy")[2], 9);
    // Level 2 of city destruction now burns two towers, not four.
    const auto* layout = object(scene, "Level02");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->at("children").size(), 2u);
    // Looks in the raw text of the scene, with the quotes, so it proves that the label arrives but
    // not which object shows it.
    EXPECT_NE(out.files().at("scenes/_gamePlay.json").find("\"AGAIN\""), std::string::npos);
    // The challenge panel: what a claim pays, and achievement 14's line.
    EXPECT_EQ(component(scene, "challenges")->at("claimCoins"), 450);
    const auto* row = object(scene, "Achievement14");
    ASSERT_NE(row, nullptr);
    // Searches only below Achievement14; from the scene's root the first "Text" found could belong
    // to something else.
    EXPECT_EQ(component(row->at("children"), "Text")->at("text"), "Tame the dragon");
}

struct BadEdit {
    const char* what;
    // Works on the copy it is given and captures nothing, so the cases do not depend on their
    // order. The copy is const because the edits change files, not the object.
    std::function<void(const DataCopy&)> edit;
    std::string message;  // after the data folder's path
};

TEST(GameplayData, ABadEditStopsTheRunNamingTheFileRowAndColumn) {
    // The expected texts also fix which check speaks first. Dropping row 11 of levels.csv leaves
    // 29 rows and a gap in the numbering, and the row count must be what is reported. For the
    // score of 9000, 120 s at one kill every 6 s allows 20 kills, far below the 167 needed.
    const BadEdit cases[] = {
        {"a score that is not a number", [](const DataCopy& d) { d.set("challenge_levels.csv", 6, "score", "lots"); },
         "challenge_levels.csv, row 6, column \"score\": expected a whole number from 1 to 1000000, got \"lots\""},
        {"a start form nobody has", [](const DataCopy& d) { d.set("levels.csv", 4, "start", "bike"); },
         "levels.csv, row 4, column \"start\": expected one of robot, car, got \"bike\""},
        {"a level row missing", [](const DataCopy& d) { d.drop_row("levels.csv", 11); },
         "levels.csv: 29 rows below the header, expected 30 (one a level)"},
        {"levels out of order", [](const DataCopy& d) { d.set("rhino_attack_levels.csv", 5, "level", "5"); },
         "rhino_attack_levels.csv, row 5, column \"level\": expected 4: the rows count 1, 2, 3... in order"},
        {"a level that spawns nobody",
         [](const DataCopy& d) {
             // All eight counts must be 0 for the error to appear; the message then names the last
             // of them, "Crocodile".
             for (const char* k :
                  {"SimpleRobot1", "SimpleRobot2", "SimpleRobot3", "Mech1", "Mech2", "Mech3", "Dog", "Crocodile"})
                 d.set("challenge_levels.csv", 2, k, "0");
         },
         "challenge_levels.csv, row 2, column \"Crocodile\": the level spawns nobody: every count of its row is 0"},
        {"a rhino total below its opening wave",
         [](const DataCopy& d) { d.set("rhino_attack_levels.csv", 2, "total", "1"); },
         "rhino_attack_levels.csv, row 2, column \"total\": expected a whole number from 2 to 500, got \"1\""},
        {"a dragon level with a target but no distance",
         [](const DataCopy& d) { d.set("city_destruction_levels.csv", 2, "first", ""); },
         "city_destruction_levels.csv, row 2, column \"first\": expected a number from 10 to 200, got \"\""},
        {"too many targets for the street",
         [](const DataCopy& d) { d.set("city_destruction_levels.csv", 2, "kills", "40"); },
         "city_destruction_levels.csv, row 2: 40 targets (column \"kills\") do not fit along the street of Level01; "
         "lower \"kills\" or \"first\""},
        {"a bullet nobody makes", [](const DataCopy& d) { d.set("enemies.csv", 3, "bullet", "EnemyBulletHuge"); },
         "enemies.csv, row 3, column \"bullet\": no bullet \"EnemyBulletHuge\" in "},
        {"a kind a spawner needs removed", [](const DataCopy& d) { d.drop_row("enemies.csv", 7); },
         "enemies.csv: no kind \"Mech3\", which a wave column of challenge_levels.csv needs"},
        {"a challenge level nobody can win in time",
         [](const DataCopy& d) { d.set("challenge_levels.csv", 2, "score", "9000"); },
         "challenge_levels.csv, level 1: the level needs 167 kills for 9000 points, more than a player makes in "
         "120 s (one kill every 6 s); lower the score, raise the seconds or send more or richer enemies"},
        {"a placeholder the briefing has no value for",
         [](const DataCopy& d) { d.replace("briefings.json", "{district}. Smash", "{place}. Smash"); },
         "briefings.json, \"rampage\": unknown placeholder {place}; it may use {district}, {score}"},
        {"a misspelt label", [](const DataCopy& d) { d.replace("hud.json", "\"retry\"", "\"retyr\""); },
         "hud.json, \"retry\": missing"},
        {"an achievement's text missing",
         [](const DataCopy& d) { d.replace("achievements.json", "\"Rate the game\",", ""); },
         "achievements.json, \"achievements\": 19 texts; the game has twenty achievements, one text each"},
        {"a claim that pays a text",
         [](const DataCopy& d) { d.replace("achievements.json", "\"claim_coins\": 300", "\"claim_coins\": \"300\""); },
         "achievements.json, \"claim_coins\": expected the coins one claim pays, a whole number from 0 to 1000000"},
        {"a misspelt setting of the challenges",
         [](const DataCopy& d) { d.replace("achievements.json", "\"claim_coins\"", "\"claim_coin\""); },
         "achievements.json, \"claim_coin\": no such setting; it takes \"claim_coins\" and \"achievements\""},
        {"a label nobody shows",
         [](const DataCopy& d) { d.replace("hud.json", "\"score\":", "\"hiscore\": \"Best: 0\",\n  \"score\":"); },
         "hud.json, \"hiscore\": no such text is shown; check its spelling"},
    };
    for (const BadEdit& c : cases) {
        // A fresh copy for each case keeps edits from piling up. It is destroyed at the end of the
        // pass, before the next one takes the same folder name.
        DataCopy data;
        c.edit(data);
        const std::string error = run(data);
        const std::string prefix = data.dir().string() + "/";
        // Messages about one file start with its path; the rampage check names the file alone.
        const std::string got = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
        // Only as much of the error as the expected text is long gets compared. The bullet case
        // needs this: its message goes on after "in " with text the table leaves out.
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << c.what << "\n  got: " << error;
    }
}

}  // namespace
