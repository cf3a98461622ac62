// The HUD coin counter: what it shows when enabled, the plain add and spend,
// and the counting add, which saves the new total at once and counts the
// text up a coin at a time (at least 0.01 s and one frame a coin).
#include "game/city/coin_value.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/city/destroy_object.hpp"
#include "tests/game/city/city_test_support.hpp"

namespace {

using namespace citytest;

struct Counter : City {
    Text* coins_text = nullptr;
    Text* gems_text = nullptr;
    AudioSource* tick = nullptr;

    // The counter is enabled when `show()` is called, after the saved
    // wallet is in place.
    game::coinValue* counter = nullptr;
    Counter() {
        tick = sound("Tick");
        gems_text = w().create_object("Gems").add_component<Text>();
        GameObject& g = parked("Coins");
        coins_text = g.add_component<Text>();
        counter = g.add_component<game::coinValue>();
        counter->_tick = tick;
        counter->DiamondText = gems_text;
    }
    void show() { counter->game_object().set_active(true); }

    // The counter's text after every frame until nothing counts any more.
    std::vector<std::pair<double, std::string>> watch(double frame = kFrame) {
        std::vector<std::pair<double, std::string>> seen;
        const double start = w().time().now;
        for (int n = 0; n < 2000 && counter->running_sequences() > 0; ++n) {
            w().step(frame);
            seen.emplace_back(w().time().now - start, coins_text->text);
        }
        return seen;
    }
};

struct CoinCounter : Counter, ::testing::Test {};

TEST_F(CoinCounter, EnablingShowsTheWalletAndAnEmptyWalletResetsTheCountStart) {
    store->set_int("_coin", 120);
    store->set_int("Total_Dimond", 7);
    store->set_int("_cash", 99);
    show();
    EXPECT_EQ(coins_text->text, "120");
    EXPECT_EQ(gems_text->text, "7");
    EXPECT_EQ(store->get_int("_cash"), 99);
    EXPECT_EQ(log_count("Cash :: 120"), 0);

    counter->game_object().set_active(false);
    store->set_int("_coin", 0);
    show();
    EXPECT_EQ(coins_text->text, "0");
    EXPECT_EQ(store->get_int("_cash"), 0);
    EXPECT_EQ(log_count("Cash :: 0"), 1);
}

TEST_F(CoinCounter, AddAndSpendWriteTheWalletAndShowIt) {
    store->set_int("_coin", 300);
    show();
    counter->_AddCoin(50);
    EXPECT_EQ(store->get_int("_coin"), 350);
    EXPECT_EQ(coins_text->text, "350");
    counter->_getCoin(120);
    EXPECT_EQ(store->get_int("_coin"), 230);
    EXPECT_EQ(coins_text->text, "230");
    EXPECT_EQ(store->get_int("_cash"), 0) << "only the counting add moves the count start";
}

TEST_F(CoinCounter, TheFirstCounterIsTheOneRegistered) {
    show();
    EXPECT_EQ(game::coinValue::_instance, counter);
    w().create_object("MoreCoins").add_component<game::coinValue>();
    EXPECT_EQ(game::coinValue::_instance, counter);
    w().destroy(counter->game_object());
    w().step(kFrame);
    EXPECT_FALSE(game::coinValue::_instance);
    auto* third = w().create_object("EvenMoreCoins").add_component<game::coinValue>();
    EXPECT_EQ(game::coinValue::_instance, third);
}

struct Pace {
    const char* name;
    double frame;
};

TEST(CoinCount, TheCountingAddSavesAtOnceAndCountsUpACoinPerStepToTheSavedTotal) {
    for (const Pace& pace : {Pace{"60 frames a second", 1.0 / 60}, Pace{"250 frames a second", 1.0 / 250}}) {
        SCOPED_TRACE(pace.name);
        Counter t;
        t.store->set_int("_coin", 100);
        t.store->set_int("_cash", 7);
        t.show();
        t.w().step(pace.frame);
        EXPECT_EQ(t.coins_text->text, "100");
        // Cleared, so the count's own first value shows when it comes.
        t.coins_text->text = "";
        // Started by name with an int, as the scene and the console start it.
        t.counter->start_sequence("_AddCoins", Value(5));
        EXPECT_EQ(t.store->get_int("_coin"), 105);
        EXPECT_EQ(t.store->get_int("_cash"), 100);
        EXPECT_EQ(t.coins_text->text, "") << "the count shows its start only after a step";
        EXPECT_TRUE(t.tick->is_playing());

        auto seen = t.watch(pace.frame);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().second, "105");
        EXPECT_FALSE(t.tick->is_playing());
        // Each shown value in turn, the first no sooner than a step after the
        // start and each next no sooner than a step after the one before.
        std::vector<std::pair<double, int>> firsts;
        for (auto& [at, text] : seen) {
            if (text.empty()) continue;
            const int value = std::stoi(text);
            if (firsts.empty() || firsts.back().second != value) firsts.emplace_back(at, value);
        }
        ASSERT_EQ(firsts.size(), 6u) << "the count skipped or repeated a value";
        for (int k = 0; k < 6; ++k) EXPECT_EQ(firsts[static_cast<std::size_t>(k)].second, 100 + k);
        for (int k = 0; k < 5; ++k) {
            const double before = k == 0 ? 0.0 : firsts[static_cast<std::size_t>(k) - 1].first;
            EXPECT_GE(firsts[static_cast<std::size_t>(k)].first - before, 0.01 - 1e-9) << "value " << 100 + k;
        }
        EXPECT_GE(firsts[5].first - firsts[4].first, 0.03 - 1e-9) << "the total came without its pause";
        if (pace.frame > 0.01) {
            // One coin a frame: frames 1..5 show 100..104; the total two
            // frames later.
            ASSERT_EQ(seen.size(), 7u);
            EXPECT_EQ(seen[4].second, "104");
            EXPECT_EQ(seen[5].second, "104");
        }
    }
}

TEST_F(CoinCounter, ASecondCountAddsOnTopAndTheFirstToFinishShowsTheTotalForBoth) {
    store->set_int("_coin", 100);
    show();
    w().step(kFrame);
    counter->start_sequence("_AddCoins", Value(5));
    w().step(kFrame);
    w().step(kFrame);
    counter->start_sequence("_AddCoins", Value(3));
    EXPECT_EQ(store->get_int("_coin"), 108);
    EXPECT_EQ(store->get_int("_cash"), 105);
    EXPECT_EQ(counter->running_sequences(), 2);
    int last = 0;
    bool both_until_the_end = true;
    for (int n = 0; n < 100 && counter->running_sequences() > 0; ++n) {
        if (counter->running_sequences() == 1) both_until_the_end = false;
        w().step(kFrame);
        const int shown = std::stoi(coins_text->text);
        EXPECT_LE(shown, 108);
        last = shown;
    }
    EXPECT_TRUE(both_until_the_end) << "one count ended without stopping the other";
    EXPECT_EQ(counter->running_sequences(), 0);
    EXPECT_EQ(last, 108);
    EXPECT_FALSE(tick->is_playing());
}

TEST_F(CoinCounter, SpendingWhileCountingEndsTheCountOnTheBalanceLeft) {
    store->set_int("_coin", 100);
    show();
    counter->start_sequence("_AddCoins", Value(50));
    w().step(kFrame);
    w().step(kFrame);
    counter->_getCoin(140);
    EXPECT_EQ(store->get_int("_coin"), 10);
    auto seen = watch();
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.size(), 10u) << "the count ran on past the balance";
    EXPECT_EQ(seen.back().second, "10");
}

TEST_F(CoinCounter, HidingTheCounterMidCountKeepsTheCoinsAndSilencesTheTick) {
    store->set_int("_coin", 10);
    show();
    counter->start_sequence("_AddCoins", Value(40));
    run_for(0.1);
    ASSERT_TRUE(tick->is_playing());
    counter->game_object().set_active(false);
    EXPECT_FALSE(tick->is_playing());
    EXPECT_EQ(store->get_int("_coin"), 50);
    counter->game_object().set_active(true);
    EXPECT_EQ(coins_text->text, "50");
}

TEST_F(CoinCounter, ABrokenBuildingPaysIntoAHiddenCounterToo) {
    // A sequence cannot run on a hidden counter; the building's coins are
    // saved and shown all the same.
    store->set_int("_coin", 20);
    show();
    counter->game_object().set_active(false);
    GameObject& g = parked("Bank");
    auto* p = g.add_component<game::_destroyObject>();
    p->_name = "Bank";
    p->_coinVal = counter;
    g.set_active(true);
    hit(*p);
    ASSERT_TRUE(p->_canthit);
    EXPECT_EQ(store->get_int("_coin"), 70);
    EXPECT_EQ(store->get_int("_cash"), 20);
    EXPECT_EQ(coins_text->text, "70");
}

}  // namespace
