// The simulated ad network: fill, latency on the frame loop's real time,
// forced failures, the events of a show, and that callbacks come on its own
// threads.
#include "engine/services/ad_network.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/core/world.hpp"
#include "engine/services/services.hpp"

namespace {

using namespace engine;

// Records every event of an ad with the thread it came on.
struct Recorder {
    // Guards both lists, since events arrive on the network's threads. The tests read the lists
    // without it, straight after a feed or a step, and so count on the callbacks having finished
    // by then.
    std::mutex m;
    std::vector<std::string> events;
    // Runs parallel to events: threads[i] is the thread that delivered events[i], which is why
    // add() appends to both under one lock.
    std::vector<std::thread::id> threads;
    void add(std::string e) {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    // The handlers capture this recorder by pointer, so it must stay where it is for as long as an
    // ad may still report to it. Several ads can share one recorder, and their events then land in
    // one list.
    AdEvents handlers() {
        AdEvents e;
        e.loaded = [this] { add("loaded"); };
        e.failed_to_load = [this](const AdError& err) { add("failed to load: " + err.message); };
        e.opened = [this] { add("opened"); };
        e.closed = [this] { add("closed"); };
        e.failed_to_show = [this](const AdError& err) { add("failed to show: " + err.message); };
        // The amount is cut to a whole number so that the text is easy to compare: 5 of type
        // "coins" becomes "reward 5 coins".
        e.reward_earned = [this](const AdReward& r) { add("reward " + std::to_string(int(r.amount)) + " " + r.type); };
        e.impression = [this] { add("impression"); };
        e.paid = [this](const AdValue& v) { add("paid " + v.currency_code); };
        return e;
    }
};

// The behaviour is written as fill share, shortest latency, longest latency and failure texts.
// Equal latencies make the answer time exact, and two zeros make a load due at the next feed(0).
BuildConfig config_with(AdKindBehaviour b) {
    BuildConfig c;
    // All kinds get the same behaviour, so a test can swap banners, interstitials and rewarded ads
    // without touching the config.
    for (auto& k : c.ad_network.kinds) k = b;
    c.ad_network.reward = {5, "coins"};
    return c;
}

TEST(AdNetwork, ALoadAnswersAfterItsLatencyInRealTimeEvenWhileTheGameIsPaused) {
    World w;
    w.set_time_scale(0);
    auto net = AdNetwork::create(config_with({1.0, 0.5, 0.5, {"No fill."}}));
    // As a feeder of the world, the network gets its time from w.step(); the tests without a world
    // call feed() themselves.
    w.handover().add_feeder(net);
    Recorder rec;
    auto ad = net->create_interstitial("unit");
    ad->set_events(rec.handlers());
    ad->load();
    // Half of the 0.5 s latency. Both 0.25 and 0.5 are exact in binary, so the second step lands
    // on the due time with no rounding error.
    w.step(0.25);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(ad->is_loaded());
    w.step(0.25);  // real time 0.5: due
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(ad->is_loaded());
}

TEST(AdNetwork, TheShareOfLoadsThatFillFollowsTheFillRate) {
    struct Case {
        double fill;
        // A share of 0.3 should fill about 300. If the draws are independent the standard
        // deviation is about 14.5, so 50 either way is more than three of them. Shares 0 and 1
        // leave no room for chance and are checked exactly.
        int low, high;  // filled loads out of 1000
    } cases[] = {{0.0, 0, 0}, {0.3, 250, 350}, {1.0, 1000, 1000}};
    for (const auto& c : cases) {
        auto net = AdNetwork::create(config_with({c.fill, 0, 0, {"No fill.", "Network error."}}));
        Recorder rec;
        std::vector<std::shared_ptr<RewardedAd>> ads;
        for (int i = 0; i < 1000; ++i) {
            // The ads are kept in the vector so that they still exist when the feed delivers their
            // answers.
            ads.push_back(net->create_rewarded("unit"));
            ads.back()->set_events(rec.handlers());
            ads.back()->load();
        }
        net->feed(0);
        int filled = static_cast<int>(std::count(rec.events.begin(), rec.events.end(), "loaded"));
        EXPECT_GE(filled, c.low) << "fill " << c.fill;
        EXPECT_LE(filled, c.high) << "fill " << c.fill;
        // One answer for each load, filled or failed: none lost and none doubled.
        EXPECT_EQ(rec.events.size(), 1000u);
        if (c.fill == 0) {  // the failure texts are used in turn
            EXPECT_EQ(rec.events[0], "failed to load: No fill.");
            EXPECT_EQ(rec.events[1], "failed to load: Network error.");
        }
    }
}

TEST(AdNetwork, AFailTextFailsTheNextLoadOfItsKindOnly) {
    auto net = AdNetwork::create(config_with({1.0, 0, 0, {"No fill."}}));
    // The failure is set before any load, and the banner then loads first. It must pass the banner
    // by, hit the first interstitial and be used up before the second.
    net->fail_next(AdKind::Interstitial, "Too many requests");
    Recorder a, b, c;
    auto banner = net->create_banner("unit", AdSize::banner(), AdPosition::Top);
    auto first = net->create_interstitial("unit");
    auto second = net->create_interstitial("unit");
    banner->set_events(a.handlers());
    first->set_events(b.handlers());
    second->set_events(c.handlers());
    banner->load();
    first->load();
    second->load();
    net->feed(0);
    EXPECT_EQ(a.events, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"failed to load: Too many requests"}));
    EXPECT_EQ(c.events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(banner->visible());  // a banner shows itself once loaded
    banner->hide();
    EXPECT_FALSE(banner->visible());
    // Requests are listed in the order of the load() calls across all kinds: the banner is 0, the
    // first interstitial 1, the second 2.
    EXPECT_EQ(net->requests()[1].outcome, "failed: Too many requests");
}

TEST(AdNetwork, ARewardedVideoWatchedToTheEndPaysBeforeItClosesAndOneClosedEarlyNever) {
    struct Case {
        bool watched;
        // What follows the "loaded" event, in exact order. The reward stands before "closed", so
        // an owner that settles up on closing already knows of it.
        std::vector<std::string> after_show;
    } cases[] = {
        {true, {"opened", "impression", "paid USD", "reward 5 coins", "closed"}},
        {false, {"opened", "impression", "paid USD", "closed"}},
    };
    for (const auto& c : cases) {
        auto net = AdNetwork::create(config_with({1.0, 0, 0, {"No fill."}}));
        Recorder rec;
        auto ad = net->create_rewarded("unit");
        ad->set_events(rec.handlers());
        ad->load();
        net->feed(0);
        ad->show();
        // Checked before the next feed: the ad stops counting as loaded within show() itself.
        EXPECT_FALSE(ad->is_loaded());  // a shown ad no longer reports itself loaded
        net->feed(1);
        // The ad has to be on screen by now, because the video is ended through the network, as a
        // player would end it, and not through the ad.
        EXPECT_EQ(net->screen().showing->kind, AdKind::Rewarded);
        EXPECT_EQ(c.watched ? net->finish_showing() : net->close_showing(), "");
        net->feed(2);
        std::vector<std::string> expected{"loaded"};
        expected.insert(expected.end(), c.after_show.begin(), c.after_show.end());
        EXPECT_EQ(rec.events, expected) << (c.watched ? "watched" : "closed early");
        EXPECT_FALSE(net->screen().showing.has_value());
        EXPECT_NE(net->finish_showing(), "");  // nothing showing any more
    }
}

TEST(AdNetwork, ShowingAnAdThatIsNotReadyOrOverAnotherFailsToShow) {
    auto net = AdNetwork::create(config_with({1.0, 0, 0, {"No fill."}}));
    Recorder unloaded, first, second;
    auto never_loaded = net->create_interstitial("unit");
    never_loaded->set_events(unloaded.handlers());
    // Shown without a load() before it, so the only event this ad can get is the failure.
    never_loaded->show();
    auto a = net->create_interstitial("unit");
    auto b = net->create_interstitial("unit");
    a->set_events(first.handlers());
    b->set_events(second.handlers());
    a->load();
    b->load();
    net->feed(0);
    a->show();
    // Nothing has closed the first ad, so the screen is still taken. The refusal must leave this
    // one loaded.
    b->show();
    net->feed(0);
    EXPECT_EQ(unloaded.events, (std::vector<std::string>{"failed to show: The ad is not ready to be shown."}));
    // Only the last event is compared, since "loaded" came before it.
    EXPECT_EQ(second.events.back(), "failed to show: Another full-screen ad is already showing.");
    EXPECT_TRUE(b->is_loaded());  // still there for a later show
    EXPECT_NE(net->finish_showing(), "");  // an interstitial is not a video
}

TEST(AdNetwork, CallbacksComeOnTheNetworksOwnThreadsAndNeverForADestroyedAd) {
    auto net = AdNetwork::create(config_with({1.0, 0, 0, {"No fill."}}));
    Recorder rec;
    std::thread::id init_thread;
    net->initialize([&] { init_thread = std::this_thread::get_id(); });
    auto banner = net->create_banner("unit", AdSize::medium_rectangle(), AdPosition::BottomLeft);
    auto inter = net->create_interstitial("unit");
    auto dropped = net->create_interstitial("unit");
    // The three handles have different types; the list of base pointers lets one loop treat them
    // alike.
    for (auto* ad : std::initializer_list<Ad*>{banner.get(), inter.get(), dropped.get()}) {
        ad->set_events(rec.handlers());
        ad->load();
    }
    // Destroyed with its load still unanswered. The answer must be dropped, which is why only two
    // "loaded" events are expected below.
    dropped->destroy();
    net->feed(0);
    std::shared_ptr<AppOpenAd> app_open;
    // An app-open ad has no handle until it has loaded: the callback hands it over, and it has to
    // be stored there to outlive the call. It is asked for after the first feed so that its event
    // is sure to come third.
    net->load_app_open("unit", ScreenOrientation::LandscapeLeft, {}, [&](std::shared_ptr<AppOpenAd> ad, const AdError*) {
        rec.add("app open loaded");
        app_open = std::move(ad);
    });
    net->feed(0);
    EXPECT_TRUE(net->initialized());
    // An ASSERT, because the thread checks below index the first two entries. Those belong to the
    // banner and the interstitial, in whichever order they came.
    ASSERT_EQ(rec.events, (std::vector<std::string>{"loaded", "loaded", "app open loaded"}));
    const auto frame = std::this_thread::get_id();
    EXPECT_NE(init_thread, frame);
    for (auto t : rec.threads) EXPECT_NE(t, frame);
    EXPECT_NE(rec.threads[0], rec.threads[1]) << "banners and interstitials have their own workers";
    ASSERT_TRUE(app_open);
    EXPECT_TRUE(app_open->is_loaded());
}

// The owner replaced the handle of the ad on screen with a newer ad: the one
// on screen still reports how it ends, or its owner would believe it up
// forever (and pay no reward for a video watched to its end). A destroyed one
// reports nothing.
TEST(AdNetwork, AnAdOnScreenReportsItsEndAfterItsOwnerDroppedItButNotAfterItWasDestroyed) {
    struct Case {
        const char* name;
        bool rewarded;
        bool finish;
        bool destroy;
        std::vector<std::string> after_end;
    } cases[] = {
        {"interstitial closed", false, false, false, {"closed"}},
        {"video closed early", true, false, false, {"closed"}},
        {"video watched", true, true, false, {"reward 5 coins", "closed"}},
        {"video watched, destroyed", true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto net = AdNetwork::create(config_with({1.0, 0, 0, {"No fill."}}));
        Recorder rec;
        std::shared_ptr<FullScreenAd> ad;
        // An if rather than a conditional expression, as the two calls return pointers to
        // different types that only meet in the base class.
        if (c.rewarded) ad = net->create_rewarded("unit"); else ad = net->create_interstitial("unit");
        ad->set_events(rec.handlers());
        ad->load();
        net->feed(0);
        ad->show();
        net->feed(0);
        if (c.destroy) ad->destroy();
        // Drops the test's own handle, the last one it holds, while the ad is still on screen. In
        // the destroyed case destroy() has already been called, which is the one difference
        // between the last two rows.
        ad.reset();  // a newer ad took its handle
        // Forgets the loading and opening events, so that what is compared below is the ending
        // alone.
        rec.events.clear();
        EXPECT_EQ(c.finish ? net->finish_showing() : net->close_showing(), "");
        net->feed(0);
        EXPECT_EQ(rec.events, c.after_end);
        EXPECT_FALSE(net->screen().showing);
    }
}

TEST(BuildConfig, AWrongFieldIsReportedWithTheFileAndTheField) {
    // The inside of a JSON object without its braces. A case adds the opening brace and its own
    // tail, for example one more field and the closing braces, so the field at fault is the one it
    // names.
    const std::string base =
        R"("app_id": "a", "ad_units": {}, "test_units": {}, "store_page": "s", "maker_listing": "m",
           "privacy_policy": "p", "terms": "t")";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"{" + base + R"(, "ad_network": {"kinds": {"banner": {"fill": 1.5}}}})",
         "cfg.json: ad_network.kinds.banner.fill: expected a share from 0 to 1"},
        {"{" + base + R"(, "ad_network": {"kinds": {"popup": {}}}})", "cfg.json: ad_network.kinds.popup: not an ad kind"},
        {"{" + base + R"(, "ad_network": {"kinds": {"rewarded": {"latency": [2, 1]}}}})",
         "cfg.json: ad_network.kinds.rewarded.latency: expected 0 <= MIN <= MAX"},
        {R"({"app_id": 3})", "cfg.json: app_id: expected a text"},
        {"{" + base + R"(, "ad_units": {"banner": 1}})", "cfg.json: ad_units.banner: expected a text"},
        {"{not json", "cfg.json: malformed JSON"},
        // A number no double holds is the JSON reader's out-of-range error, not a parse error.
        {R"({"app_id": 1e309})", "cfg.json: malformed JSON"},
    };
    for (const auto& c : cases) {
        try {
            parse_build_config(c.text, "cfg.json");
            // Reached only when the parser accepted the text. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ConfigError& e) {
            // Looked for as a part of the message, so the parser may add detail around it, but the
            // file name and the full path of the field must be there.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(BuildConfig, TheGamesOwnFileLoads) {
    BuildConfig c = load_build_config(std::string(MECHCITY_CONTENT_DIR) + "/build_config.json");
    EXPECT_FALSE(c.app_id.empty());
    // These are the unit names looked up in the content file; renaming one there without changing
    // this list makes the test fail.
    for (const char* unit : {"banner", "banner2", "big_banner", "interstitial", "interstitial2", "rewarded", "app_open"})
        EXPECT_FALSE(c.unit(unit).empty()) << unit;
    for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen})
        EXPECT_FALSE(c.test_unit(k).empty()) << to_string(k);
}

}  // namespace
