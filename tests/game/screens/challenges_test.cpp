// The challenge panel shows each achievement as achieved or claimed, and a
// claim marks every achieved, unclaimed one as claimed for one payment of
// 300 coins through the menu coin counter.
#include <gtest/gtest.h>

#include "game/screens/challenges.hpp"
#include "game/screens/coins_manager.hpp"
#include "screens_test_support.hpp"

namespace {

using namespace screenstest;

struct Challenge : Screens {
    game::challenges* panel = nullptr;
    GameObject* panel_object = nullptr;
    std::vector<GameObject*> claim, claimed;

    // Claim buttons start hidden and claimed marks shown, so both passes of
    // the panel are seen to act.
    Challenge() {
        panel_object = &parked("Challenges");
        panel = panel_object->add_component<game::challenges>();
        auto* source = panel_object->add_component<AudioSource>();
        source->play_on_awake = false;
        panel->claimSound = clip("Claim", 1);
        for (int n = 0; n <= 20; ++n) {
            claim.push_back(&parked("Claim" + std::to_string(n)));
            claimed.push_back(&shown("Claimed" + std::to_string(n)));
            panel->ticks.emplace_back(claim.back());
            panel->tick.emplace_back(claimed.back());
        }
    }
    game::CoinsManager* coin_counter() {
        GameObject& g = parked("Coins");
        auto* c = g.add_component<game::CoinsManager>();
        c->coinsTxt = g.add_component<Text>();
        g.set_active(true);
        return c;
    }
    void achieve(int n, int value) { set_pref("Mission" + std::to_string(n) + "Done", value); }
    int achievement(int n) { return pref("Mission" + std::to_string(n) + "Done"); }
};

TEST(Challenges, ThePanelShowsEachAchievementsState) {
    Challenge c;
    c.achieve(2, 1);
    c.achieve(3, 2);
    c.achieve(4, 5);
    c.achieve(20, 1);
    c.panel_object->set_active(true);
    const struct {
        int n;
        bool claim_shown, claimed_shown;
    } expected[] = {{1, false, true}, {2, true, false}, {3, false, true}, {4, false, true}, {20, true, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.n);
        EXPECT_EQ(c.claim[e.n]->active_self(), e.claim_shown);
        EXPECT_EQ(c.claimed[e.n]->active_self(), e.claimed_shown);
    }
    // A claimed mark hidden by the scene is shown, its button hidden.
    c.panel_object->set_active(false);
    c.claimed[3]->set_active(false);
    c.claim[3]->set_active(true);
    c.panel_object->set_active(true);
    EXPECT_TRUE(c.claimed[3]->active_self());
    EXPECT_FALSE(c.claim[3]->active_self());
}

// With achievements 1 and 5 both achieved and unclaimed, claiming 1 raises
// both, marks 1 only, pays 300 once; 5 shows as claimed at the next opening.
TEST(Challenges, OneClaimClaimsEveryAchievedOne) {
    Challenge c;
    c.set_pref("_coin", 50);
    auto* coins = c.coin_counter();
    c.achieve(1, 1);
    c.achieve(5, 1);
    c.achieve(7, 2);
    c.claimed[1]->set_active(false);
    c.claimed[5]->set_active(false);
    c.panel_object->set_active(true);
    c.panel->addCOins(1);
    EXPECT_EQ(c.achievement(1), 2);
    EXPECT_EQ(c.achievement(5), 2);
    EXPECT_EQ(c.achievement(7), 2) << "a claimed one stays as it was";
    EXPECT_TRUE(c.claimed[1]->active_self());
    EXPECT_FALSE(c.claimed[5]->active_self());
    EXPECT_EQ(c.pref("_coin"), 350);
    EXPECT_EQ(coins->coinsTxt->text, "350");
    c.panel_object->set_active(false);
    c.panel_object->set_active(true);
    EXPECT_TRUE(c.claimed[5]->active_self());
    EXPECT_FALSE(c.claim[5]->active_self());
}

// Without a coin counter in the scene the claim still marks the keys and
// pays nothing.
TEST(Challenges, AClaimWithoutACoinCounterPaysNothing) {
    Challenge c;
    c.set_pref("_coin", 50);
    c.achieve(12, 1);
    c.panel_object->set_active(true);
    c.panel->addCOins(12);
    EXPECT_EQ(c.achievement(12), 2);
    EXPECT_EQ(c.pref("_coin"), 50);
}

// The menu counter: the first one registers, it follows the saved coins
// every frame, and its add saves the new total.
TEST(CoinsManager, ShowsAndAddsTheSavedCoins) {
    Challenge c;
    c.set_pref("_coin", 120);
    auto* first = c.coin_counter();
    auto* second = c.coin_counter();
    EXPECT_EQ(game::CoinsManager::Instance.get(), first);
    EXPECT_EQ(first->coinsTxt->text, "120");
    c.set_pref("_coin", 200);  // a shop spends
    c.w().step(kFrame);
    EXPECT_EQ(first->coinsTxt->text, "200");
    EXPECT_EQ(second->totalCoins, 200);
    first->updateCoins(-30);
    EXPECT_EQ(c.pref("_coin"), 170);
    EXPECT_EQ(first->coinsTxt->text, "170");
}

}  // namespace
