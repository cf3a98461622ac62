// The ads in the window: where banners sit, what a press on an ad does
// (never reaching the game), the close button's countdown, and a video that
// pays when it has played to its end.
#include "frontend/ad_overlay.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using frontend::AdHit;

constexpr float kW = 1280, kH = 720;  // scale 1.8

AdNetworkSettings settings() {
    AdNetworkSettings s;
    s.close_countdown_seconds = 3;
    s.video_seconds = 10;
    return s;
}

TEST(AdOverlay, BannersSitAtTheirPositionsAndTakeOnlyPressesOnThem) {
    AdScreen screen;
    screen.banners = {{1, "top", AdSize::banner(), AdPosition::Top},
                      {2, "big", AdSize::medium_rectangle(), AdPosition::BottomLeft}};
    auto layout = frontend::layout_ads(screen, 0, settings(), kW, kH);
    ASSERT_EQ(layout.banners.size(), 2u);
    const auto& top = layout.banners[0].box;
    const auto& big = layout.banners[1].box;
    // At scale 1.8 the banner is 320 * 1.8 = 576 wide, so centring it in 1280 puts its left edge
    // at 352 and its right edge at 928.
    EXPECT_FLOAT_EQ(top.w, 320 * 1.8f);
    EXPECT_FLOAT_EQ(top.x, (kW - top.w) / 2);
    EXPECT_FLOAT_EQ(top.y, 0);
    EXPECT_FLOAT_EQ(big.x, 0);
    // Window y grows downwards here: a top banner starts at 0, and a bottom one ends at kH.
    EXPECT_FLOAT_EQ(big.y + big.h, kH);
    EXPECT_FLOAT_EQ(big.w, 300 * 1.8f);
    struct Case {
        float x, y;
        AdHit hit;
        int banner;
    } cases[] = {{kW / 2, 10, AdHit::Banner, 1}, {10, kH - 10, AdHit::Banner, 2}, {kW / 2, kH / 2, AdHit::None, 0},
                 {kW - 5, 5, AdHit::None, 0}};
    // The third point misses the big banner because that ends at x = 540, left of 640; the fourth
    // is level with the top banner but right of its edge at 928.
    for (const auto& c : cases) {
        auto r = frontend::hit_ads(layout, c.x, c.y);
        EXPECT_EQ(r.what, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(r.banner, c.banner);
    }
}

TEST(AdOverlay, AFullScreenAdTakesEveryPressAndClosesOnlyAfterItsCountdown) {
    AdScreen screen;
    screen.banners = {{1, "top", AdSize::banner(), AdPosition::Top}};
    screen.showing = AdScreen::Showing{5, AdKind::Interstitial, "unit", 10.0};
    // The ad has been up since 10.0, so 1.2 of its 3 seconds are gone; the 1.8 left are shown
    // rounded up, as 2.
    auto early = frontend::layout_ads(screen, 11.2, settings(), kW, kH);
    ASSERT_TRUE(early.full);
    EXPECT_EQ(early.full->countdown, 2);
    EXPECT_FALSE(early.full->close);
    EXPECT_FALSE(early.full->progress);
    // Over the banner too: the full-screen ad covers it.
    EXPECT_EQ(frontend::hit_ads(early, kW / 2, 10).what, AdHit::Absorbed);
    EXPECT_EQ(frontend::hit_ads(early, kW - 30, 40).what, AdHit::Absorbed);
    // Exactly 10 + 3: the close button is there as soon as the countdown reaches zero, not a
    // moment after.
    auto later = frontend::layout_ads(screen, 13.0, settings(), kW, kH);
    ASSERT_TRUE(later.full->close);
    const auto& c = *later.full->close;
    EXPECT_EQ(frontend::hit_ads(later, c.x + c.w / 2, c.y + c.h / 2).what, AdHit::Close);
    EXPECT_EQ(frontend::hit_ads(later, kW / 2, kH / 2).what, AdHit::Absorbed);
}

// A network with a rewarded video on screen, its events counted.
struct Watching : ::testing::Test {
    std::shared_ptr<AdNetwork> net;
    std::shared_ptr<RewardedAd> video;
    int rewards = 0, closes = 0;
    void SetUp() override {
        BuildConfig c;
        c.ad_network.video_seconds = 10;
        c.ad_network.close_countdown_seconds = 3;
        net = AdNetwork::create(c);
        video = net->create_rewarded("unit");
        AdEvents e;
        e.reward_earned = [this](const AdReward&) { ++rewards; };
        e.closed = [this] { ++closes; };
        video->set_events(e);
        video->load();
        // Feeds take the clock's time, not a step. The video is shown at 1, so with 10 seconds to
        // play it ends at 11.
        net->feed(1);
        video->show();
    }
};

TEST_F(Watching, AVideoPaysWhenItEndsAndOnlyOnce) {
    frontend::AdOverlay overlay;
    net->feed(10.9);
    overlay.update(*net, kW, kH);
    // (10.9 - 1) / 10 = 0.99, just short of the end.
    EXPECT_NEAR(*overlay.layout().full->progress, 0.99, 1e-9);
    net->feed(11);
    overlay.update(*net, kW, kH);
    // A second update at the same time must not pay again.
    overlay.update(*net, kW, kH);
    net->feed(11.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    overlay.update(*net, kW, kH);
    EXPECT_FALSE(overlay.visible());
}

TEST_F(Watching, ClosingAVideoEarlyPaysNothing) {
    frontend::AdOverlay overlay;
    // Four seconds in: past the 3 second countdown, so the close button read below exists, but
    // well short of the 10 that pay.
    net->feed(5);
    overlay.update(*net, kW, kH);
    // A copy, so the button's place stays valid whatever the presses do to the overlay's layout.
    const auto close = *overlay.layout().full->close;
    EXPECT_TRUE(overlay.press(*net, kW / 2, kH / 2));  // taken, nothing else
    EXPECT_TRUE(overlay.press(*net, close.x + 1, close.y + 1));
    net->feed(5.1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    overlay.update(*net, kW, kH);
    EXPECT_FALSE(overlay.press(*net, kW / 2, kH / 2));  // the game's again
}

}  // namespace
