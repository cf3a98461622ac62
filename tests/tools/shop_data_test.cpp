// The shops' catalogue reader: a good catalogue reads as written, and a bad
// cell, a bad shape or a catalogue the level rewards cannot pay for stops the
// generator with the file, the row and the column.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/menus.hpp"
#include "tools/gen_gameplay/shop_data.hpp"

namespace {

namespace fs = std::filesystem;

// "challenge" is the last column and may be empty, so a row without one ends in a comma. Dropping
// that comma would make the row a cell short.
const std::string kRobotHeader = "robot,name,car,price,owned,health,power,damage,strength,challenge\n";
// Robot 1 is owned and costs 0; the other two cost 600 and 900. The affordability test counts on
// these prices, so a change here moves its limits.
const std::string kRobots = kRobotHeader +
                            "1,Blaze,Blaze Car,0,yes,50,50,50,50,\n"
                            "2,Frost,Frost Car,600,no,60,60,60,60,first\n"
                            "3,Titan,Titan Car,900,no,70,70,70,70,second\n";
// Guns have no "owned" column. The first gun is the one given from the start, which is why its
// price must be 0.
const std::string kGunHeader = "gun,name,model,color,price,health,power,damage,strength,challenge\n";
const std::string kGuns = kGunHeader +
                          "1,Pulse,pistol,0.5 0.5 0.5,0,40,40,40,40,\n"
                          "2,Storm,rifle,0.2 0.4 0.8,5,50,50,50,50,second\n";

// Both files in a scratch folder of their own.
class ShopData : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object. The test's name and the process id keep the
    // folder apart from those of other tests and other processes.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("shop-data-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // Also runs when a fatal assertion ended the test early, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(dir_); }

    // The default earnings of 100000 coins and 1000 gems lie far above what these catalogues cost,
    // so a case that checks something else never trips over the affordability rule.
    gen::ShopTables read(const std::string& robots, const std::string& guns,
                         gen::Earnings earn = {100000, 1000, "levels.csv"}) {
        // Opening the stream truncates the file, so a loop of cases can reuse the folder. Both
        // temporary streams are closed before the tables are read.
        std::ofstream(dir_ / "shop_robots.csv") << robots;
        std::ofstream(dir_ / "shop_guns.csv") << guns;
        // 3 is the number of robots the shop must have; the message for a short file quotes it as
        // "expected 3". A robot catalogue passed to this helper therefore needs exactly three
        // rows.
        return gen::shop_tables(dir_, 3, earn);
    }
    // The message, with the scratch folder taken out of it.
    std::string error_of(const std::string& robots, const std::string& guns,
                         gen::Earnings earn = {100000, 1000, "levels.csv"}) {
        // "" means the catalogue was accepted. Exceptions other than the CSV reader's Error pass
        // through and fail the test.
        try {
            read(robots, guns, earn);
        } catch (const gen::csv::Error& e) {
            std::string m = e.what();
            const std::string prefix = dir_.string() + "/";
            // Removes each occurrence, since a message may name more than one file. Every pass
            // shortens the text, so the loop ends.
            for (auto at = m.find(prefix); at != std::string::npos; at = m.find(prefix)) m.erase(at, prefix.size());
            return m;
        }
        return "";
    }

    fs::path dir_;
};

TEST_F(ShopData, AGoodCatalogueReadsAsWritten) {
    const gen::ShopTables t = read(kRobots, kGuns);
    // Fatal, because the checks below index the robots; the guns get the same guard.
    ASSERT_EQ(t.robots.size(), 3u);
    EXPECT_EQ(t.robots[0].name, "Blaze");
    EXPECT_TRUE(t.robots[0].owned);
    EXPECT_EQ(t.robots[0].price, 0);
    EXPECT_EQ(t.robots[1].car_name, "Frost Car");
    EXPECT_FALSE(t.robots[1].owned);
    EXPECT_EQ(t.robots[1].price, 600);
    EXPECT_EQ(t.robots[1].challenge, gen::Challenge::First);
    EXPECT_EQ(t.robots[2].challenge, gen::Challenge::Second);
    EXPECT_DOUBLE_EQ(t.robots[2].stats.health, 70);
    ASSERT_EQ(t.guns.size(), 2u);
    EXPECT_EQ(t.guns[1].model, "rifle");
    EXPECT_EQ(t.guns[1].price, 5);
    // Index 2 is the third part of "0.2 0.4 0.8". 0.8 has no exact binary form, so the comparison
    // allows for rounding.
    EXPECT_DOUBLE_EQ(t.guns[1].color[2], 0.8);
    EXPECT_EQ(t.guns[1].challenge, gen::Challenge::Second);
}

struct Bad {
    const char* what;
    // Both files are written for every case. One of them is left good, so the message can only
    // come from the other.
    std::string robots, guns;
    std::string message;
};

TEST_F(ShopData, BadCataloguesNameTheFileRowAndColumn) {
    // The expected texts fix the order of checks as well. The misspelt column comes in a file with
    // no rows at all, and the column must be reported, not the missing robots. When two rows claim
    // "first", the later one, row 4, takes the blame.
    const Bad cases[] = {
        {"a robot's price in letters",
         kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,\n2,Frost,F,lots,no,60,60,60,60,\n3,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv, row 3, column \"price\": expected a whole number from 1 to 1000000, got \"lots\""},
        {"a locked robot for nothing",
         kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,\n2,Frost,F,0,no,60,60,60,60,\n3,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv, row 3, column \"price\": expected a whole number from 1 to 1000000, got \"0\""},
        {"an owned robot with a price",
         kRobotHeader + "1,Blaze,B,50,yes,50,50,50,50,\n2,Frost,F,5,no,60,60,60,60,\n3,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv, row 2, column \"price\": an item owned from the start costs 0"},
        {"a stat past the bar",
         kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,\n2,Frost,F,5,no,60,101,60,60,\n3,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv, row 3, column \"power\": expected a number from 0 to 100, got \"101\""},
        {"one robot short", kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,\n2,Frost,F,5,no,60,60,60,60,\n", kGuns,
         "shop_robots.csv: 2 rows below the header, expected 3 (one robot of the shop's carousel)"},
        {"robots out of order",
         kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,\n3,Frost,F,5,no,60,60,60,60,\n2,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv, row 3, column \"robot\": expected 2: the rows count 1, 2, 3... in order"},
        {"no robot to start with",
         kRobotHeader + "1,Blaze,B,3,no,50,50,50,50,\n2,Frost,F,5,no,60,60,60,60,\n3,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv: no robot is owned from the start; the first run could not play"},
        {"two first challenge robots",
         kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,\n2,Frost,F,5,no,60,60,60,60,first\n3,Titan,T,9,no,1,1,1,1,first\n",
         kGuns, "shop_robots.csv, row 4, column \"challenge\": \"first\" is already given to an earlier row; one item each"},
        {"a challenge robot owned from the start",
         kRobotHeader + "1,Blaze,B,0,yes,50,50,50,50,first\n2,Frost,F,5,no,60,60,60,60,\n3,Titan,T,9,no,1,1,1,1,\n", kGuns,
         "shop_robots.csv, row 2, column \"challenge\": a challenge robot is bought, so it cannot be owned from the start"},
        {"a misspelt column", "robot,name,car,price,owned,health,power,damage,strenght,challenge\n", kGuns,
         "shop_robots.csv, row 1: unknown column \"strenght\"; the columns are "
         "robot,name,car,price,owned,health,power,damage,strength,challenge"},
        {"an unknown gun model", kRobots, kGunHeader + "1,Pulse,pistol,1 1 1,0,1,1,1,1,\n2,Storm,laser,1 1 1,5,1,1,1,1,\n",
         "shop_guns.csv, row 3, column \"model\": expected one of pistol, rifle, shotgun, cannon, minigun, launcher, got "
         "\"laser\""},
        {"the given gun with a price", kRobots,
         kGunHeader + "1,Pulse,pistol,1 1 1,3,1,1,1,1,\n2,Storm,rifle,1 1 1,5,1,1,1,1,\n",
         "shop_guns.csv, row 2, column \"price\": an item owned from the start costs 0"},
        {"a gun colour out of range", kRobots,
         kGunHeader + "1,Pulse,pistol,1 1 1,0,1,1,1,1,\n2,Storm,rifle,1 2 1,5,1,1,1,1,\n",
         "shop_guns.csv, row 3, column \"color\": expected a colour \"r g b\" or \"r g b a\", each from 0 to 1, got "
         "\"1 2 1\""},
        {"a shop of one gun", kRobots, kGunHeader + "1,Pulse,pistol,1 1 1,0,1,1,1,1,\n",
         "shop_guns.csv: 1 rows below the header, expected 2 to 6 (one a gun)"},
    };
    // The full text is compared, so a message naming the right cell but the wrong expectation
    // still fails.
    for (const Bad& c : cases) EXPECT_EQ(error_of(c.robots, c.guns), c.message) << c.what;
}

// Every sale needs one more than the price, so a catalogue is finishable only
// when the rewards cover the prices plus one a sale.
TEST_F(ShopData, ACatalogueTheRewardsCannotPayForIsRefused) {
    // Robots: 601 + 901 coins; guns: 6 gems.
    EXPECT_EQ(error_of(kRobots, kGuns, {1502, 6, "levels.csv"}), "");
    // One coin below the 601 + 901 = 1502 needed. The owned robot adds nothing, not even the extra
    // coin, as it is never bought. The third value of the earnings is the file name that the
    // message quotes.
    EXPECT_EQ(error_of(kRobots, kGuns, {1501, 6, "levels.csv"}),
              "shop_robots.csv: buying every robot takes 1502 coins, more than the 1501 that levels.csv pays over a "
              "mode's levels");
    // The coins are back at 1502 so that the robots pass and the gems alone fall short: the one
    // gun for sale costs 5, and 5 + 1 = 6.
    EXPECT_EQ(error_of(kRobots, kGuns, {1502, 5, "levels.csv"}),
              "shop_guns.csv: buying every gun takes 6 gems, more than the 5 that levels.csv pays over a mode's levels");
}

// The menu scene from a copy of the game's data with one shop file
// replaced: each robot's price reaches its own dialog and price tag.
const nlohmann::json* find(const nlohmann::json& objects, const std::string& name) {
    // Searches depth first and returns the first object of that name, or null. The result points
    // into the JSON passed in, so that must stay alive.
    for (const auto& o : objects) {
        if (o.at("name") == name) return &o;
        if (o.contains("children"))
            if (const auto* f = find(o.at("children"), name)) return f;
    }
    return nullptr;
}

// Returns a reference into the object, valid as long as the scene is. With no component of that
// type it throws, which ends the test with the type's name instead of reading through a null
// pointer.
const nlohmann::json& fields(const nlohmann::json& object, const std::string& type) {
    for (const auto& c : object.at("components"))
        if (c.at("type") == type) return c.at("fields");
    throw std::runtime_error("no " + type);
}

TEST_F(ShopData, EachRobotsPriceReachesItsOwnDialogAndTag) {
    // The copy comes first and the replacement after it: copy_file throws on a target that exists,
    // so writing shop_robots.csv beforehand would stop the copying.
    for (const auto& e : fs::directory_iterator(fs::path(MECHCITY_CONTENT_DIR) / "data"))
        fs::copy_file(e.path(), dir_ / e.path().filename());
    // Five robots, unlike the three that the read helper asks for. The prices 701 to 704 are all
    // different, so a price that lands in another robot's dialog shows.
    std::ofstream(dir_ / "shop_robots.csv", std::ios::trunc)
        << kRobotHeader
        << "1,Blaze,Blaze Car,0,yes,50,50,50,50,\n"
           "2,Frost,Frost Car,701,no,60,60,60,60,first\n"
           "3,Titan,Titan Car,702,no,70,70,70,70,\n"
           "4,Volt,Volt Car,703,no,70,70,70,70,\n"
           "5,Rust,Rust Car,704,no,70,70,70,70,second\n";
    gen::Output out;
    gen::generate_menus(out, dir_);
    // `auto` copies the objects out of the temporary document, so the pointers found below stay
    // valid to the end of the test.
    const auto scene = nlohmann::json::parse(out.files().at("scenes/_mainPage.json")).at("objects");
    // Starts at 2 because robot 1 is owned and has no price to follow.
    for (int n = 2; n <= 5; ++n) {
        // Follows the catalogue above: robot 2 gives 701 and robot 5 gives 704. The dialog holds
        // the price as a number, the tag as text.
        const std::string price = std::to_string(699 + n);
        const auto* dialog = find(scene, "BuyRobot" + std::to_string(n));
        ASSERT_NE(dialog, nullptr) << n;
        const auto& popup = fields(*dialog, "popupScript");
        EXPECT_EQ(popup.at("requiredCash"), 699 + n);
        // The dialog names its robot's entry and the entry names its dialog, so both paths are
        // checked; a wrong number in either would join one robot to another's sale.
        EXPECT_EQ(popup.at("_parent"), "/Canvas/Panels/RobotShop/robot_" + std::to_string(n));
        // A flag that is absent counts as false. Robot 2 carries "first" and robot 5 "second" in
        // the catalogue, so each flag must be set on that one dialog only.
        EXPECT_EQ(popup.value("isChallengeCarOne", false), n == 2);
        EXPECT_EQ(popup.value("isChallengeCarTwo", false), n == 5);
        const auto* entry = find(scene, "robot_" + std::to_string(n));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(fields(*entry, "selectionValues").at("_popup"),
                  "/Canvas/Panels/RobotShop/Dialogs/BuyRobot" + std::to_string(n));
        // Looks only below this robot's entry, because the other robots have a "Price" of their
        // own and a search from the root would keep finding the first.
        const auto* tag = find(entry->at("children"), "Price");
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(fields(*find(tag->at("children"), "Value"), "Text").at("text"), price);
    }
}

}  // namespace
