// The ads manager's readings of the device description: the API level after
// the first "-", the old-SDK check and the Android 11 check.
#include "game/ads/ads_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/services/services.hpp"
#include "game/game_types.hpp"

namespace {

TEST(AdsManagerDevice, ReadsTheOperatingSystemDescriptionAsWritten) {
    // The pairs around a limit matter most: API 27 fails with 1023 of memory and passes with 1024,
    // and API 30 counts as Android 11 while 33 does not, so that check is not "30 or later". A
    // description with no readable level gives 0, and with these memory sizes it still passes the
    // SDK check.
    struct Case {
        const char* os;
        int memory;
        int api;
        bool valid_sdk;
        bool android11;
    } cases[] = {
        {"Android OS 13 / API-33", 4096, 33, true, false},
        {"Android OS 11 / API-30 (RP1A.200720.012)", 3072, 30, true, true},
        {"Android OS 8.1.0 / API-27 (OPM1)", 1023, 27, false, false},
        {"Android OS 8.1.0 / API-27 (OPM1)", 1024, 27, true, false},  // below 1024 only
        {"Android OS 10 / API- 29", 2048, 29, true, false},           // blanks around the number
        {"Linux 6.1", 8192, 0, true, false},                          // no "-": no level
        {"Android OS 12 / API-x1", 2048, 0, true, false},             // not a number
    };
    game::register_game_types();
    engine::reset_services();
    engine::World w;
    auto* ads = w.create_object("Ads").add_component<game::AdsManager>();
    // The cast to a reference throws std::bad_cast if the device is not the simulated one, which
    // ends the test here.
    auto& dev = dynamic_cast<engine::SimulatedDevice&>(engine::device());
    // One manager serves the whole table, so each reading must follow the device's current values;
    // one kept from an earlier case would fail.
    for (const auto& c : cases) {
        dev.os = c.os;
        dev.memory = c.memory;
        EXPECT_EQ(ads->GetapiLevel(), c.api) << c.os;
        EXPECT_EQ(ads->IsValidSDK(), c.valid_sdk) << c.os << " " << c.memory;
        EXPECT_EQ(ads->IsAndroid11(), c.android11) << c.os;
        EXPECT_FLOAT_EQ(ads->GetRamSizeSystem(), static_cast<float>(c.memory));
    }
    dev.network = engine::Reachability::NotReachable;
    EXPECT_FALSE(ads->IsInternetAvailable());
    dev.network = engine::Reachability::ViaCarrier;
    EXPECT_TRUE(ads->IsInternetAvailable());
    engine::reset_services();
}

}  // namespace
