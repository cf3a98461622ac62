// Which ad units the manager asks for: the build configuration's by default,
// a scene's own when it sets them, and the network's test units in TestMode.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/services/services.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/game_types.hpp"

namespace {

engine::BuildConfig config() {
    engine::BuildConfig c;
    c.ad_units = {{"banner", "own/banner"},       {"banner2", "own/banner2"},
                  {"big_banner", "own/big"},      {"interstitial", "own/inter"},
                  {"interstitial2", "own/inter2"}, {"rewarded", "own/video"}};
    // There are no test entries for banner2, big_banner or interstitial2: in TestMode those
    // requests must land on the banner and interstitial test units.
    c.test_units = {{"banner", "test/banner"}, {"interstitial", "test/inter"}, {"rewarded", "test/video"}};
    return c;
}

// Makes the same six requests on a newly installed network and a new world, and returns the units
// in the order asked. The strings are copies, so they outlive the world.
std::vector<std::string> units_asked(bool test_mode) {
    engine::install_ad_network(config());
    engine::World w;
    engine::attach_services(w);
    auto* ads = w.create_object("Ads").add_component<game::AdsManager>();
    ads->TestMode = test_mode;
    ads->ShowBanner1();
    ads->ShowBanner2();
    ads->ShowBigBanner();
    ads->RequestForInterstitial1();
    ads->RequestForInterstitial2();
    ads->RequestForInterstitial3();
    std::vector<std::string> units;
    for (const auto& r : engine::ad_network().requests()) units.push_back(r.unit);
    return units;
}

TEST(AdsManagerUnits, TheBuildConfigurationsUnitsOrTheTestUnitsInTestMode) {
    game::register_game_types();
    // The third interstitial has no entry of its own and asks for own/inter again, so six requests
    // name five units.
    EXPECT_EQ(units_asked(false), (std::vector<std::string>{"own/banner", "own/banner2", "own/big", "own/inter",
                                                            "own/inter2", "own/inter"}));
    // Exactly six again: requests from the first run would show up here if installing the network
    // kept them.
    EXPECT_EQ(units_asked(true), (std::vector<std::string>{"test/banner", "test/banner", "test/banner", "test/inter",
                                                           "test/inter", "test/inter"}));
    engine::reset_services();
}

}  // namespace
