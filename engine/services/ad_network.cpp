/*
 * Simulates an ad network inside the process, on a clock that the caller moves. Calls on ads and
 * on the network take one shared mutex, change state and put timed events on a timeline; feed
 * advances the clock and hands the due events, one at a time, to worker threads. An event first
 * updates its ad under the mutex, then runs the game's handler with the mutex free, so handlers
 * may call back in. Nothing is delivered until feed is called. Ads and network refer to each other
 * weakly, apart from the ad on screen and events told to hold theirs.
 */
#include "engine/services/ad_network.hpp"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {
// Indexed by the number of the AdKind, so the order here must follow the enum. Both directions of
// the conversion read this table.
constexpr const char* kKindWords[kAdKindCount] = {"banner", "interstitial", "rewarded", "app_open"};
}

const char* to_string(AdKind kind) { return kKindWords[static_cast<int>(kind)]; }

// The match is exact, case included; when no word matches, out is left as it was.
bool ad_kind_from(const std::string& word, AdKind& out) {
    for (int i = 0; i < kAdKindCount; ++i)
        if (word == kKindWords[i]) {
            out = static_cast<AdKind>(i);
            return true;
        }
    return false;
}

const char* to_string(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "center";
    }
    return "?";
}

// ------------------------------------------------------------------ ad objects

void Ad::set_events(AdEvents events) {
    // Workers read the handlers under the network's mutex, so they are replaced under it too. Once
    // the network is gone there is no worker left to race with, and a plain assignment will do.
    if (auto net = net_.lock()) {
        std::lock_guard<std::mutex> lock(net->mutex_);
        events_ = std::move(events);
    } else {
        events_ = std::move(events);
    }
}

void Ad::load(const AdRequest&) {
    // The strong pointer is declared before the guard, so the guard unlocks first and the mutex
    // cannot be destroyed while it is still held. The other methods of the ads follow the same
    // order.
    auto net = net_.lock();
    if (!net) return;
    std::lock_guard<std::mutex> lock(net->mutex_);
    if (destroyed_) return;
    net->start_load(*this);
}

bool Ad::is_loaded() const {
    auto net = net_.lock();
    if (!net) return false;
    std::lock_guard<std::mutex> lock(net->mutex_);
    return !destroyed_ && phase_ == Phase::Loaded;
}

void Ad::destroy() {
    auto net = net_.lock();
    if (!net) {
        destroyed_ = true;
        return;
    }
    std::lock_guard<std::mutex> lock(net->mutex_);
    // Only marks the ad. Events already on the timeline stay there, and each finds this flag when
    // it comes due and drops itself without calling a handler.
    destroyed_ = true;
}

bool Ad::destroyed() const {
    auto net = net_.lock();
    if (!net) return true;
    std::lock_guard<std::mutex> lock(net->mutex_);
    return destroyed_;
}

void BannerView::show() {
    if (auto net = net_.lock()) {
        std::lock_guard<std::mutex> lock(net->mutex_);
        hidden_ = false;
    }
}

void BannerView::hide() {
    if (auto net = net_.lock()) {
        std::lock_guard<std::mutex> lock(net->mutex_);
        hidden_ = true;
    }
}

bool BannerView::visible() const {
    auto net = net_.lock();
    if (!net) return false;
    std::lock_guard<std::mutex> lock(net->mutex_);
    // The same test that screen() applies, so a banner the game sees as visible is one that the
    // screen lists.
    return !destroyed_ && !hidden_ && phase_ == Phase::Loaded;
}

void FullScreenAd::show() {
    auto net = net_.lock();
    if (!net) return;
    std::lock_guard<std::mutex> lock(net->mutex_);
    if (destroyed_) return;
    net->show(*this);
}

// ------------------------------------------------------------------ the network

std::shared_ptr<AdNetwork> AdNetwork::create(BuildConfig config) {
    return std::shared_ptr<AdNetwork>(new AdNetwork(std::move(config)));
}

AdNetwork::AdNetwork(BuildConfig config) : config_(std::move(config)), rng_(config_.ad_network.seed) {
    // Sized in full before the first thread starts: each thread keeps a reference to its own
    // Worker, which a later growth of the vector would leave dangling. There is one worker for
    // each ad kind and one more for initialization.
    workers_.resize(kAdKindCount + 1);
    for (auto& w : workers_) w.thread = std::thread([this, &w] { run_worker(w); });
}

AdNetwork::~AdNetwork() {
    {
        // The flag is set under the mutex so that a worker which has just tested it and is about
        // to sleep cannot miss the wake-up. Events still on the timeline are discarded, not fired.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    work_cv_.notify_all();
    for (auto& w : workers_) w.thread.join();
}

void AdNetwork::run_worker(Worker& w) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_cv_.wait(lock, [&] { return stop_ || w.has_job; });
        // A stop alone ends the thread only when no job is waiting; a job already handed over is
        // run first.
        if (!w.has_job) return;
        auto job = std::move(w.job);
        // The job locks the mutex itself and may call a handler that uses the network, so running
        // it with the lock held would deadlock.
        lock.unlock();
        job();
        lock.lock();
        // Cleared only after the job has returned, as this is what feed waits on before it starts
        // the next one.
        w.has_job = false;
        done_cv_.notify_all();
    }
}

void AdNetwork::feed(double real_now) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The clock never goes back, even if the caller passes an earlier time.
    clock_ = std::max(clock_, real_now);
    // One callback at a time, in due order, each on its own worker: the
    // threads are real, the order reproducible.
    while (!timeline_.empty() && timeline_.top().time <= clock_) {
        // Copied out before the pop, which ends the life of the entry that top() refers to. The
        // top is looked up afresh on each pass, so an event that a handler schedules for the
        // current time is still delivered by this call.
        Due due = timeline_.top();
        timeline_.pop();
        Worker& w = workers_[static_cast<std::size_t>(due.worker)];
        w.job = std::move(due.fire);
        w.has_job = true;
        work_cv_.notify_all();
        // The wait releases the mutex, which lets the worker in. It ends when the handler has
        // returned, so the effects of each event are complete before the next event is taken.
        done_cv_.wait(lock, [&] { return !w.has_job; });
    }
}

double AdNetwork::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clock_;
}

// The caller holds the mutex. The rising number records the order of scheduling among events due
// at the same time.
void AdNetwork::schedule(double time, int worker, std::function<void()> fire) {
    timeline_.push({time, next_seq_++, worker, std::move(fire)});
}

// Delivery has two steps: apply runs under the mutex, changes the ad and returns the handler to
// call, and that handler then runs unlocked. An empty handler means nothing to call. As the
// handler is picked at delivery, one set after the event was scheduled still counts. The caller
// holds the mutex.
void AdNetwork::schedule_event(const std::shared_ptr<Ad>& ad, double time,
                               std::function<std::function<void()>(Ad&)> apply, bool hold) {
    std::weak_ptr<Ad> weak = ad;
    // Never read in the event; its copy in the capture keeps the ad alive until delivery. Without
    // hold, an ad its owner has dropped expires and the event does nothing.
    std::shared_ptr<Ad> held = hold ? ad : nullptr;
    schedule(time, static_cast<int>(ad->kind()), [this, weak, held, apply = std::move(apply)] {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto live = weak.lock();
            if (!live || live->destroyed_) return;
            handler = apply(*live);
        }
        if (handler) handler();
    });
}

double AdNetwork::draw() {
    // Keeps the top 53 bits of a 64-bit number, as many as a double holds exactly, and scales them
    // by 2 to the power of -53. The result runs from 0 up to but not including 1.
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

template <class T>
std::shared_ptr<T> AdNetwork::make_ad(AdKind kind, const std::string& unit) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<T> ad(new T(weak_from_this(), kind, unit, next_id_++));
    // Entries of dropped ads are cleared whenever a new one is made, so the list does not grow
    // with every ad ever created.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

void AdNetwork::initialize(std::function<void()> done) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Even though it is due at once, the callback waits for the next feed and runs on a worker,
    // never inside this call.
    schedule(clock_, kInitWorker, [this, done = std::move(done)] {
        {
            std::lock_guard<std::mutex> inner(mutex_);
            // Set before the callback runs, so a callback that asks initialized() gets true.
            initialized_ = true;
        }
        if (done) done();
    });
}

bool AdNetwork::initialized() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialized_;
}

std::shared_ptr<BannerView> AdNetwork::create_banner(const std::string& unit, AdSize size, AdPosition position) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::shared_ptr<BannerView> ad(new BannerView(weak_from_this(), unit, next_id_++, size, position));
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdNetwork::create_interstitial(const std::string& unit) {
    return make_ad<InterstitialAd>(AdKind::Interstitial, unit);
}

std::shared_ptr<RewardedAd> AdNetwork::create_rewarded(const std::string& unit) {
    return make_ad<RewardedAd>(AdKind::Rewarded, unit);
}

void AdNetwork::load_app_open(const std::string& unit, ScreenOrientation orientation, const AdRequest&,
                              AppOpenLoaded done) {
    // make_ad takes the mutex and lets it go again, so it has to come before the lock below. No
    // caller owns this ad yet: until the callback receives it, the event that start_load schedules
    // with hold keeps it alive.
    auto ad = make_ad<AppOpenAd>(AdKind::AppOpen, unit);
    std::lock_guard<std::mutex> lock(mutex_);
    ad->done_ = std::move(done);
    ad->orientation_ = orientation;
    start_load(*ad);
}

// The caller holds the mutex. The outcome is decided here and only revealed when the event comes
// due, so a later change of fill or latency does not touch a load under way.
void AdNetwork::start_load(Ad& ad) {
    const auto k = static_cast<std::size_t>(ad.kind_);
    const AdKindBehaviour& b = config_.ad_network.kinds[k];
    // Every load draws twice, filled or not, so a forced failure does not
    // shift the outcomes of the loads after it.
    const double fill_roll = draw();
    const double latency_roll = draw();
    // Empty means the load is filled. The causes are tried in order: a forced failure, an empty
    // unit id, then the roll. With a fill of 0.8 a roll of 0.79 fills and 0.8 fails; a fill of 1
    // never fails by the roll, as rolls stay below 1.
    std::string failure;
    auto& forced = forced_failures_[k];
    if (!forced.empty()) {
        failure = forced.front();
        forced.pop_front();
    } else if (ad.unit_.empty()) {
        failure = "Invalid request: the ad unit id is empty.";
    } else if (fill_roll >= b.fill) {
        auto& turn = failure_turn_[k];
        // Texts are used in rotation for each kind: with three of them, failures show the first,
        // second, third, then the first again.
        failure = b.failure_texts.empty() ? "No fill." : b.failure_texts[turn++ % b.failure_texts.size()];
    }
    // With a latency of 0.5 to 2.5 seconds and a roll of 0.25, the load is due 1 second from now.
    const double due = clock_ + b.latency_min + latency_roll * (b.latency_max - b.latency_min);
    ad.phase_ = Ad::Phase::Loading;
    // The event keeps an index, not a reference, because later loads may move the vector's storage
    // before it fires.
    const std::size_t record = requests_.size();
    requests_.push_back({clock_, ad.kind_, ad.unit_, ad.id_});
    schedule_event(ad.shared_from_this(), due, [this, record, failure](Ad& a) -> std::function<void()> {
        requests_[record].outcome = failure.empty() ? "filled" : "failed: " + failure;
        a.phase_ = failure.empty() ? Ad::Phase::Loaded : Ad::Phase::Failed;
        if (a.kind_ == AdKind::AppOpen) {
            auto& open = static_cast<AppOpenAd&>(a);
            // Taken out of the ad so that it is called at most once; a later load of the same ad
            // finds no callback here and reports nothing.
            auto done = std::move(open.done_);
            open.done_ = nullptr;
            if (!done) return nullptr;
            // The callback gets a strong reference, and must keep a copy of it if the ad is to
            // outlive the call.
            if (failure.empty())
                return [done, ad = std::static_pointer_cast<AppOpenAd>(a.shared_from_this())] { done(ad, nullptr); };
            return [done, failure] {
                // The error lives on the worker's stack, so the pointer is valid only during the
                // callback.
                AdError e{failure};
                done(nullptr, &e);
            };
        }
        if (failure.empty()) return a.events_.loaded;
        if (!a.events_.failed_to_load) return nullptr;
        return [h = a.events_.failed_to_load, failure] { h(AdError{failure}); };
    }, ad.kind_ == AdKind::AppOpen);
}

// The caller holds the mutex. A refusal reaches the game as a failed_to_show event on the next
// feed, and leaves the ad's phase as it was, so an ad refused because another is up can be shown
// later.
void AdNetwork::show(FullScreenAd& ad) {
    auto self = ad.shared_from_this();
    if (ad.phase_ != Ad::Phase::Loaded || showing_) {
        const std::string why = ad.phase_ != Ad::Phase::Loaded ? "The ad is not ready to be shown."
                                                               : "Another full-screen ad is already showing.";
        schedule_event(self, clock_, [why](Ad& a) -> std::function<void()> {
            if (!a.events_.failed_to_show) return nullptr;
            return [h = a.events_.failed_to_show, why] { h(AdError{why}); };
        });
        return;
    }
    ad.phase_ = Ad::Phase::Showing;
    // A strong reference: the ad on screen stays alive even if its owner lets go of it.
    showing_ = std::static_pointer_cast<FullScreenAd>(self);
    showing_since_ = clock_;
    // What an impression pays: a few hundred micros of a dollar.
    const auto micros = static_cast<std::int64_t>(100 + draw() * 900);
    // The three events share one due time and are scheduled in the order the game should hear
    // them: opened, impression, paid. The payment was drawn above from the generator that loads
    // use too, so a successful show moves the later rolls on by one, while a refused show does
    // not. A draw of 0.5 pays 550 micros.
    schedule_event(self, clock_, [](Ad& a) { return a.events_.opened; });
    schedule_event(self, clock_, [](Ad& a) { return a.events_.impression; });
    schedule_event(self, clock_, [micros](Ad& a) -> std::function<void()> {
        if (!a.events_.paid) return nullptr;
        return [h = a.events_.paid, micros] { h(AdValue{"USD", micros}); };
    });
}

// Returns an empty string on success, otherwise the reason why nothing was closed.
std::string AdNetwork::close_showing() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto ad = showing_;
    if (!ad) return "no full-screen ad is showing";
    // The screen is freed before the event is delivered, so a closed handler can show another ad
    // straight away. The phase set below means this one must be loaded again first.
    showing_.reset();
    ad->phase_ = Ad::Phase::Shown;
    // Held until delivered: the ad's owner may have dropped it while it was
    // on screen (a newer ad loaded into the same handle), and an owner that
    // never hears its ad close believes it is still up and never shows one again.
    schedule_event(ad, clock_, [](Ad& a) { return a.events_.closed; }, true);
    return {};
}

std::string AdNetwork::finish_showing() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto ad = showing_;
    if (!ad) return "no rewarded video is showing";
    // Checked before anything changes, so an ad of another kind stays on screen.
    if (ad->kind_ != AdKind::Rewarded)
        return std::string("the showing ad is an ") + to_string(ad->kind_) + " ad, not a rewarded video";
    showing_.reset();
    ad->phase_ = Ad::Phase::Shown;
    const AdReward reward{config_.ad_network.reward.amount, config_.ad_network.reward.type};
    // Held until delivered, as in close_showing: a video watched to its end
    // pays even when its owner has dropped it since.
    schedule_event(
        ad, clock_,
        [reward](Ad& a) -> std::function<void()> {
            if (!a.events_.reward_earned) return nullptr;
            return [h = a.events_.reward_earned, reward] { h(reward); };
        },
        true);
    // Scheduled after the reward, so the owner hears of the reward before the close.
    schedule_event(ad, clock_, [](Ad& a) { return a.events_.closed; }, true);
    return {};
}

void AdNetwork::click_banner(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& w : ads_) {
        auto ad = w.lock();
        if (!ad || ad->id_ != id || ad->kind_ != AdKind::Banner || ad->destroyed_) continue;
        // A click is heard as opened and then closed, both at the current time. The banner's phase
        // does not change, so it stays on screen. An id that matches no live banner does nothing.
        schedule_event(ad, clock_, [](Ad& a) { return a.events_.opened; });
        schedule_event(ad, clock_, [](Ad& a) { return a.events_.closed; });
    }
}

void AdNetwork::set_fill(AdKind kind, double rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_.ad_network.kinds[static_cast<std::size_t>(kind)].fill = std::clamp(rate, 0.0, 1.0);
}

void AdNetwork::set_latency(AdKind kind, double min_seconds, double max_seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& b = config_.ad_network.kinds[static_cast<std::size_t>(kind)];
    b.latency_min = std::max(0.0, min_seconds);
    // A maximum below the minimum is raised to it: 3 and 1 give a fixed latency of 3 seconds.
    b.latency_max = std::max(b.latency_min, max_seconds);
}

void AdNetwork::fail_next(AdKind kind, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries queue up for each kind, and each load of that kind uses one, so two calls fail the
    // next two loads.
    forced_failures_[static_cast<std::size_t>(kind)].push_back(std::move(text));
}

AdScreen AdNetwork::screen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    AdScreen s;
    for (auto& w : ads_) {
        auto ad = w.lock();
        if (!ad || ad->kind_ != AdKind::Banner || ad->destroyed_ || ad->phase_ != Ad::Phase::Loaded) continue;
        // The cast relies on the kind test above, as only a BannerView is made with the Banner
        // kind. The fields are copied out, so the caller can read the result without the lock.
        auto& b = static_cast<BannerView&>(*ad);
        if (!b.hidden_) s.banners.push_back({b.id_, b.unit_, b.size_, b.position_});
    }
    if (auto ad = showing_) s.showing = AdScreen::Showing{ad->id_, ad->kind_, ad->unit_, showing_since_};
    return s;
}

std::vector<AdRequestRecord> AdNetwork::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string AdNetwork::describe() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    // Reads the fields directly, since is_loaded() and visible() would lock the mutex that
    // describe already holds.
    auto phase = [](const Ad& a) -> std::string {
        if (a.destroyed_) return "destroyed";
        switch (a.phase_) {
            case Ad::Phase::Idle: return "not loaded";
            case Ad::Phase::Loading: return "loading";
            case Ad::Phase::Loaded:
                if (a.kind_ == AdKind::Banner) return static_cast<const BannerView&>(a).hidden_ ? "loaded, hidden" : "loaded, on screen";
                return "loaded";
            case Ad::Phase::Failed: return "failed";
            case Ad::Phase::Showing: return "showing";
            case Ad::Phase::Shown: return "shown";
        }
        return "?";
    };
    out << "initialized: " << (initialized_ ? "yes" : "no") << "\n";
    auto showing = showing_;
    out << "showing: "
        << (showing ? std::string(to_string(showing->kind_)) + " #" + std::to_string(showing->id_) + " " + showing->unit_
                    : std::string("none"))
        << "\n";
    out << "ads:\n";
    for (auto& w : ads_) {
        auto ad = w.lock();
        if (!ad || ad->destroyed_) continue;
        out << "  #" << ad->id_ << " " << to_string(ad->kind_) << " " << ad->unit_;
        if (ad->kind_ == AdKind::Banner) {
            auto& b = static_cast<const BannerView&>(*ad);
            out << " " << b.size_.width << "x" << b.size_.height << " " << to_string(b.position_);
        }
        out << ": " << phase(*ad) << "\n";
    }
    out << "requests:\n";
    for (auto& r : requests_) {
        // A stream for each time keeps the fixed three decimals, such as "1.500", from sticking to
        // the main stream.
        std::ostringstream t;
        t.precision(3);
        t << std::fixed << r.time;
        out << "  " << t.str() << " s " << to_string(r.kind) << " #" << r.ad << " " << r.unit << ": " << r.outcome
            << "\n";
    }
    return out.str();
}

}  // namespace engine
