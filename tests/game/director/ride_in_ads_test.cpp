// Getting into the train, a small ride-in vehicle or a parked car asks the
// ads manager for an interstitial, once a switch; getting out asks nothing;
// and with no ads manager in the scene every switch still happens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"

namespace {

using namespace engine;
using game::mycontroller;

struct Switch {
    const char* name;
    std::function<void(mycontroller&)> in, out;
    game::Form riding;
};
void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

struct RideInAds : ::testing::TestWithParam<Switch> {
    World w;
    mycontroller* d = nullptr;
    game::AdsManager* ads = nullptr;

    RideInAds() {
        game::register_game_types();
        GameObject& host = w.create_object("Director");
        host.set_active(false);  // only the switches called run
        d = host.add_component<mycontroller>();
        mycontroller::instance = d;
        GameObject& a = w.create_object("Ads");
        a.set_active(false);  // asked, never loading
        ads = a.add_component<game::AdsManager>();
        ads->canCAllAds = true;
        game::AdsManager::Instance = ads;
    }
    ~RideInAds() override {
        mycontroller::instance = nullptr;
        game::AdsManager::Instance = nullptr;
    }
    // The manager says on the log what it does with each request.
    int asked() {
        int n = 0;
        for (const auto& l : w.log().lines()) n += l.text == "Requesting Again";
        return n;
    }
};

TEST_P(RideInAds, GettingInAsksForOneInterstitialAndGettingOutNone) {
    const Switch& s = GetParam();
    s.in(*d);
    EXPECT_EQ(d->form(), s.riding);
    EXPECT_EQ(asked(), 1);
    s.out(*d);
    EXPECT_EQ(d->form(), game::Form::Robot);
    EXPECT_EQ(asked(), 1);
}

TEST_P(RideInAds, WithoutAnAdsManagerTheSwitchStillHappens) {
    game::AdsManager::Instance = nullptr;
    const Switch& s = GetParam();
    s.in(*d);
    EXPECT_EQ(d->form(), s.riding);
    EXPECT_EQ(asked(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicles, RideInAds,
    ::testing::Values(Switch{"Train", &mycontroller::_changeToTrain, &mycontroller::_changeToRobot, game::Form::Train},
                      Switch{"Cart", &mycontroller::_changeToCart, &mycontroller::_changeToRobotFromCart,
                             game::Form::RideIn},
                      Switch{"BurgerCart", &mycontroller::_changeToBurgerCart,
                             &mycontroller::_changeToRobotFromBurgerCart, game::Form::RideIn},
                      Switch{"WheelChair", &mycontroller::_changeToWheelChair,
                             &mycontroller::_changeToRobotFromWheelChair, game::Form::RideIn},
                      Switch{"Toyota", &mycontroller::_changeToToyota, &mycontroller::_changeToRobotFromToyota,
                             game::Form::RideIn},
                      Switch{"ParkedCar", [](mycontroller& m) { m._changeToRideInCar(0); },
                             &mycontroller::_changeToRobotfromRideIn, game::Form::RideIn}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
