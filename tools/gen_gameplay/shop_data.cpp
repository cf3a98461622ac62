// The shops' catalogue from shop_robots.csv and shop_guns.csv.
#include "tools/gen_gameplay/shop_data.hpp"

#include "tools/gen_gameplay/csv.hpp"

namespace gen {

namespace {

// The order matters: columns() copies these names as they stand into the header expected of both
// files, and stats_of() reads the same four by name. A stat added here needs a read there and a
// field in ShopStats.
const std::vector<std::string> kStatColumns = {"health", "power", "damage", "strength"};

// Generous: it catches a slipped digit, not a design choice.
constexpr int kMaxPrice = 1000000;

// The braces fill ShopStats by position, so the reads keep the order in which its fields are
// declared. Swapping two of them would still compile and would show one stat under another's bar.
ShopStats stats_of(const csv::Row& r) {
    return {r.number("health", 0, 100), r.number("power", 0, 100), r.number("damage", 0, 100),
            r.number("strength", 0, 100)};
}

// Each designated challenge sale is one item of its shop.
Challenge challenge_of(const csv::Row& r, bool& first_seen, bool& second_seen) {
    const std::string& c = r.choice("challenge", {"", "first", "second"});
    if (c.empty()) return Challenge::None;
    // The flags belong to the caller, one pair per file, so a robot and a gun may both be "first"
    // but two robots may not. The reference lets one test and one assignment serve both flags.
    bool& seen = c == "first" ? first_seen : second_seen;
    if (seen) r.fail("challenge", "\"" + c + "\" is already given to an earlier row; one item each");
    seen = true;
    return c == "first" ? Challenge::First : Challenge::Second;
}

// Puts the stats between `head` and `tail`, both taken by value so that the caller's lists stay
// untouched. For the robots this gives robot, name, car, price, owned, health, power, damage,
// strength, challenge.
std::vector<std::string> columns(std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), kStatColumns.begin(), kStatColumns.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A price fits its start: nothing to pay for what is owned, something for the rest.
int price_of(const csv::Row& r, bool owned) {
    if (owned) {
        // Reads with the full range rather than 0 to 0, so that a price such as 500 on an owned
        // item gets the message that explains the rule, not one about a range.
        if (r.whole("price", 0, kMaxPrice) != 0) r.fail("price", "an item owned from the start costs 0");
        return 0;
    }
    // The lower bound of 1 refuses a free item that is not owned.
    return r.whole("price", 1, kMaxPrice);
}

}  // namespace

ShopTables shop_tables(const std::filesystem::path& data, std::size_t robots, const Earnings& earnings) {
    ShopTables t;
    {
        const csv::Table file = csv::Table::read(data / "shop_robots.csv",
                                                 columns({"robot", "name", "car", "price", "owned"}, {"challenge"}));
        // The count is checked before any row is read: each robot model needs its own row, and the
        // numbering check then ties row 1 to robot 1, row 2 to robot 2 and so on.
        file.expect_rows(robots, "robot of the shop's carousel");
        file.expect_numbered("robot");
        bool first = false, second = false, any_owned = false;
        long long total = 0;
        for (const csv::Row& r : file.rows()) {
            ShopRobot robot;
            robot.name = r.text("name");
            robot.car_name = r.text("car");
            robot.owned = r.flag("owned");
            robot.price = price_of(r, robot.owned);
            robot.stats = stats_of(r);
            robot.challenge = challenge_of(r, first, second);
            // Needs both `owned` and `challenge` filled in, so it follows their reads.
            if (robot.owned && robot.challenge != Challenge::None)
                r.fail("challenge", "a challenge robot is bought, so it cannot be owned from the start");
            any_owned = any_owned || robot.owned;
            // A sale needs strictly more coins than the price.
            total += robot.price + (robot.owned ? 0 : 1);
            t.robots.push_back(std::move(robot));
        }
        // One owned robot is enough and several are allowed; the check waits for the last row
        // because any row may be the owned one.
        if (!any_owned)
            throw csv::Error(file.file() + ": no robot is owned from the start; the first run could not play");
        // Equality passes. With one owned robot and two priced 100 and 250, the total is 0 + 101 +
        // 251 = 352, so earnings of 352 coins are enough and 351 are not.
        if (total > earnings.coins)
            throw csv::Error(file.file() + ": buying every robot takes " + std::to_string(total) +
                             " coins, more than the " + std::to_string(earnings.coins) + " that " + earnings.source +
                             " pays over a mode's levels");
    }
    {
        const csv::Table file = csv::Table::read(
            data / "shop_guns.csv", columns({"gun", "name", "model", "color", "price"}, {"challenge"}));
        // With the first gun free, two rows are the fewest that leave something to buy.
        if (file.size() < 2 || file.size() > kMaxGuns)
            throw csv::Error(file.file() + ": " + std::to_string(file.size()) + " rows below the header, expected 2 to " +
                             std::to_string(kMaxGuns) + " (one a gun)");
        file.expect_numbered("gun");
        bool first = false, second = false;
        long long total = 0;
        for (const csv::Row& r : file.rows()) {
            ShopGun gun;
            gun.name = r.text("name");
            // These names are the ones gun_model() has a branch for; it throws on any other, so a
            // new model has to be added in both places.
            gun.model = r.choice("model", {"pistol", "rifle", "shotgun", "cannon", "minigun", "launcher"});
            gun.color = r.color("color");
            // The main menu gives the first gun to every player.
            gun.price = price_of(r, t.guns.empty());
            gun.stats = stats_of(r);
            gun.challenge = challenge_of(r, first, second);
            if (t.guns.empty() && gun.challenge != Challenge::None)
                r.fail("challenge", "gun 1 is given, never bought");
            total += gun.price + (t.guns.empty() ? 0 : 1);
            // Stored last, because an empty `t.guns` is what marks the row as gun 1: the price,
            // challenge and total above all test it. Storing the gun earlier would make gun 1
            // count as one to be bought.
            t.guns.push_back(std::move(gun));
        }
        if (total > earnings.gems)
            throw csv::Error(file.file() + ": buying every gun takes " + std::to_string(total) + " gems, more than the " +
                             std::to_string(earnings.gems) + " that " + earnings.source + " pays over a mode's levels");
    }
    return t;
}

}  // namespace gen
