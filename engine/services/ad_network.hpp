#pragma once
// The ad network: banners, interstitials, rewarded videos and app-open ads,
// with their loads, shows and events. The desktop has no ad network of its
// own, so this is a simulated one, in the window and headless alike: each
// load fills or fails by the kind's fill rate after a latency in real time,
// from a seeded random source, as the build configuration and the console
// set them.
//
// Like a real SDK, it calls back on its own worker threads (one per kind, one
// for initialisation). Its clock is the frame loop's real time: as a feeder of
// the world's hand-over queue it is brought to each frame's real time before
// the drain, and releases every callback due by then, in due order, each on
// its worker, before the feed returns. So a run is reproducible, and what a
// handler posts is handled in the frame that reaches its moment.
#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/handover_queue.hpp"
#include "engine/services/ad_types.hpp"
#include "engine/services/build_config.hpp"
#include "engine/services/device.hpp"

namespace engine {

class AdNetwork;
class AppOpenAd;
// App-open ads come back from their load: the ad, or an error.
using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

// One ad object. Methods are called on the frame thread; its events arrive
// on the network's worker threads.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    [[nodiscard]] AdKind kind() const { return kind_; }
    [[nodiscard]] const std::string& unit_id() const { return unit_; }
    [[nodiscard]] int id() const { return id_; }
    // Replaces the handlers.
    void set_events(AdEvents events);
    // The outcome arrives as `loaded` or `failed_to_load`.
    void load(const AdRequest& request = {});
    // Loaded and not yet shown ("reports itself loaded").
    [[nodiscard]] bool is_loaded() const;
    // No event of this ad is delivered after it.
    void destroy();
    [[nodiscard]] bool destroyed() const;

protected:
    friend class AdNetwork;
    Ad(std::weak_ptr<AdNetwork> net, AdKind kind, std::string unit, int id)
        : net_(std::move(net)), kind_(kind), unit_(std::move(unit)), id_(id) {}

    enum class Phase { Idle, Loading, Loaded, Failed, Showing, Shown };
    std::weak_ptr<AdNetwork> net_;
    AdKind kind_;
    std::string unit_;
    int id_;
    // Guarded by the network's lock.
    AdEvents events_;
    Phase phase_ = Phase::Idle;
    bool destroyed_ = false;
};

// A banner shows itself once loaded, until hidden or destroyed.
class BannerView : public Ad {
public:
    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] AdPosition position() const { return position_; }
    void show();
    void hide();
    // Loaded, not hidden and not destroyed: on screen.
    [[nodiscard]] bool visible() const;

private:
    friend class AdNetwork;
    BannerView(std::weak_ptr<AdNetwork> net, std::string unit, int id, AdSize size, AdPosition position)
        : Ad(std::move(net), AdKind::Banner, std::move(unit), id), size_(size), position_(position) {}
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;  // guarded by the network's lock
};

// Interstitials, rewarded videos and app-open ads cover the screen while
// shown; one at a time.
class FullScreenAd : public Ad {
public:
    // Reports opened, impression and paid; a show of an ad that is not loaded,
    // or while another one is on screen, reports failed_to_show.
    void show();

protected:
    using Ad::Ad;
    friend class AdNetwork;
};

class InterstitialAd : public FullScreenAd {
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
};
class RewardedAd : public FullScreenAd {
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
};
class AppOpenAd : public FullScreenAd {
    friend class AdNetwork;
    using FullScreenAd::FullScreenAd;
    AppOpenLoaded done_;  // guarded by the network's lock
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

// One load asked of the network, for `ads state` and tests.
struct AdRequestRecord {
    double time = 0;  // real time of the request
    AdKind kind = AdKind::Banner;
    std::string unit;
    int ad = 0;
    std::string outcome = "pending";  // "filled" or "failed: TEXT" once answered
};

// What the window draws over the game.
struct AdScreen {
    struct Banner {
        int id;
        std::string unit;
        AdSize size;
        AdPosition position;
    };
    struct Showing {
        int id;
        AdKind kind;
        std::string unit;
        double since;  // real time of the show
    };
    std::vector<Banner> banners;
    std::optional<Showing> showing;
};

class AdNetwork : public HandOverFeeder, public std::enable_shared_from_this<AdNetwork> {
public:
    // Ad objects keep a weak reference to their network, so it is always
    // made shared.
    static std::shared_ptr<AdNetwork> create(BuildConfig config = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // --- the SDK surface
    // `done` runs on a worker thread once initialised.
    void initialize(std::function<void()> done);
    [[nodiscard]] bool initialized() const;
    std::shared_ptr<BannerView> create_banner(const std::string& unit, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit);
    std::shared_ptr<RewardedAd> create_rewarded(const std::string& unit);
    void load_app_open(const std::string& unit, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoaded done);

    // --- the simulation's controls (the console, the window's overlay)
    void set_fill(AdKind kind, double rate);
    void set_latency(AdKind kind, double min_seconds, double max_seconds);
    // The next load of that kind fails with `text`.
    void fail_next(AdKind kind, std::string text);
    // The showing rewarded video is watched to the end: reward earned, then
    // closed. Returns an error text when no rewarded video is showing.
    std::string finish_showing();
    // Closes the showing full-screen ad (a rewarded one before its reward).
    // Returns an error text when none is showing.
    std::string close_showing();
    // A click on a banner on screen: opened, then closed (the player comes back).
    void click_banner(int id);

    // --- readings
    [[nodiscard]] const BuildConfig& config() const { return config_; }
    [[nodiscard]] AdScreen screen() const;
    [[nodiscard]] std::vector<AdRequestRecord> requests() const;
    // What is loaded and showing, and every request so far, as text.
    [[nodiscard]] std::string describe() const;
    [[nodiscard]] double now() const;

    // The frame thread, before the hand-over queue drains.
    void feed(double real_now) override;

private:
    friend class Ad;
    friend class BannerView;
    friend class FullScreenAd;
    explicit AdNetwork(BuildConfig config);

    static constexpr int kInitWorker = kAdKindCount;
    struct Due {
        double time;
        std::uint64_t seq;
        int worker;
        std::function<void()> fire;
        bool operator>(const Due& o) const { return time != o.time ? time > o.time : seq > o.seq; }
    };
    struct Worker {
        std::thread thread;
        std::function<void()> job;
        bool has_job = false;
    };

    template <class T>
    std::shared_ptr<T> make_ad(AdKind kind, const std::string& unit);
    // All with the lock held.
    void schedule(double time, int worker, std::function<void()> fire);
    void start_load(Ad& ad);
    // Schedules one event of `ad` at `time` on its kind's worker: `apply`
    // updates the ad's state (lock held) and returns the handler to call, which
    // then runs without the lock. Nothing is delivered to a destroyed ad, nor
    // to one its owner dropped, unless `hold` keeps it alive until then (an
    // app-open ad has no owner before its load answers).
    void schedule_event(const std::shared_ptr<Ad>& ad, double time,
                        std::function<std::function<void()>(Ad&)> apply, bool hold = false);
    void show(FullScreenAd& ad);
    void run_worker(Worker& w);
    double draw();

    BuildConfig config_;
    mutable std::mutex mutex_;
    std::condition_variable work_cv_;
    std::condition_variable done_cv_;
    std::vector<Worker> workers_;
    bool stop_ = false;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> timeline_;
    std::uint64_t next_seq_ = 0;
    double clock_ = 0;
    int next_id_ = 1;
    bool initialized_ = false;
    std::mt19937_64 rng_;
    std::array<std::deque<std::string>, kAdKindCount> forced_failures_;
    std::array<std::size_t, kAdKindCount> failure_turn_{};
    std::vector<std::weak_ptr<Ad>> ads_;
    std::vector<AdRequestRecord> requests_;
    // Held strongly: an ad on screen stays there until closed, even when its
    // owner destroys or drops the object. A destroyed one reports nothing
    // more; a dropped one still reports its reward and its close, as an SDK
    // does for the ad it presents.
    std::shared_ptr<FullScreenAd> showing_;
    double showing_since_ = 0;
};

}  // namespace engine
