// mechcity-ad-campaign: the ad and service fault campaign. Each round loads
// one of the scenes that use ads and drives it with random faults of the
// simulated ad network and the device (no fill, errors, long latencies,
// closes and finishes at random moments, the app going to the background
// mid-ad, time jumps and the clock set back or forward, memory changes) between the player's own ad buttons,
// checking after every step what must always hold:
//
//   - the game never waits for an ad: frames keep coming, game time runs on
//     while an ad is on screen, and no ad operation changes the time scale;
//   - a reward is paid once per finished video and never without one: the
//     coins move only by 1000 in the frame a video watched to its end is
//     handed to a button of Index 0;
//   - a full-screen ad can always be closed, and once closed nothing of the
//     game still believes it is on screen;
//   - no step is a script error, and nothing crashes (the sanitizers).
//
// A round that breaks one prints what broke and the lines it ran, as a
// console script that replays it (`mechcity-sim-fixtures` for the fixture
// scenes, `mechcity-sim` for "_gamePlay").
//
//   mechcity-ad-campaign [--rounds N] [--seed S] [--steps K] [--scene NAME] [--quiet]
//
// Rounds use seeds S, S+1, ... and take the scenes in turn. Exit status 1
// when a round broke a rule. tools/ad_campaign/run runs it on several cores.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/console.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/kits.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/ad_network.hpp"
#include "engine/services/services.hpp"
#include "engine/store/settings_store.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kScenes = {"AdsFixture", "AdsShowcase", "ConsentFixture", "_gamePlay"};
const char* const kKinds[] = {"banner", "interstitial", "rewarded", "app_open"};

struct Finding {
    std::string rule;
};

class Round {
public:
    Round(std::string scene, std::uint64_t seed, int steps) : scene_(std::move(scene)), rng_(seed), steps_(steps) {
        sim::Options options;
        options.content = scene_ == "_gamePlay" ? fs::path(MECHCITY_CONTENT_DIR) : fs::path(MECHCITY_FIXTURE_CONTENT_DIR);
        options.seed = seed;
        console_ = std::make_unique<sim::Console>(options, out_);
    }

    // The rule broken, or nothing.
    std::optional<Finding> play() {
        try {
            set_up();
            for (int i = 0; i < steps_; ++i) {
                step();
                check_after_step();
                ++stats_.steps;
            }
            wind_down();
            stats_.requests = static_cast<int>(net().requests().size());
        } catch (const Finding& f) {
            return f;
        }
        return std::nullopt;
    }

    [[nodiscard]] std::string script() const {
        std::string s;
        for (const auto& l : lines_) s += l + "\n";
        return s;
    }
    [[nodiscard]] std::string output() const { return out_.str(); }

    // What the round did, for the campaign's totals.
    struct Stats {
        int steps = 0, closed = 0, finished = 0, paid = 0, requests = 0;
    };
    [[nodiscard]] const Stats& stats() const { return stats_; }

private:
    // --- running lines as a script would

    void run(const std::string& line) {
        lines_.push_back(line);
        if (!console_->run_line(line)) throw Finding{"script error at \"" + line + "\""};
    }
    engine::Value value(const std::string& expr) {
        sim::Place p;
        std::string err;
        if (!console_->eval(expr, p, err)) return {};
        return p.value;
    }
    double number(const std::string& expr) {
        const engine::Value v = value(expr);
        return v.is_number() ? v.as_number() : 0.0;
    }
    std::string text(const std::string& expr) {
        const engine::Value v = value(expr);
        return v.kind() == engine::Value::Kind::String ? v.as_string() : std::string();
    }
    bool truthy(const std::string& expr) {
        const engine::Value v = value(expr);
        return v.kind() == engine::Value::Kind::Bool && v.as_bool();
    }
    [[noreturn]] void broke(const std::string& rule) { throw Finding{rule}; }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    const T& pick_of(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    }

    engine::AdNetwork& net() { return engine::ad_network(); }
    std::optional<engine::AdKind> showing() {
        const auto s = net().screen().showing;
        return s ? std::optional<engine::AdKind>(s->kind) : std::nullopt;
    }
    int coins() { return console_->store().get_int("_coin"); }
    int rewards_logged() {
        int n = 0;
        for (const auto& l : console_->world().log().lines())
            if (l.text.find("HandleRewardedAdRewarded event received") != std::string::npos) ++n;
        return n;
    }

    // --- the round

    void set_up() {
        // Faults from the start too: a network that fills nothing, or slowly.
        for (int i = pick(3); i > 0; --i) network_fault();
        if (scene_ == "_gamePlay") {
            // The game's first scene, which holds the ads manager, is not built
            // yet: the manager is made as that scene would, and persists.
            engine::GameObject& ads = console_->world().create_object("Ads");
            ads.add_component(*engine::registry().find("AdsManager"));
            lines_.push_back("# (an object \"Ads\" with an AdsManager, made before the load)");
            run("load _gamePlay");
            run("set LevelID.instance.modeID " + std::to_string(pick(3)));
            run("set LevelID.instance.ID " + std::to_string(pick(5)));
            run("frames 1");
            run("call \"/PopupCanvas/Briefing/Rampage/Play\".Button Press");
        } else {
            run("load " + scene_);
        }
        if (scene_ == "ConsentFixture") run("call AppOpenAd1.instance LoadAd");
        expected_coins_ = coins();
    }

    void network_fault() {
        const std::string kind = kKinds[pick(4)];
        switch (pick(3)) {
            case 0: {
                static const std::vector<std::string> rates = {"0", "0.3", "0.7", "1"};
                run("ads fill " + kind + " " + pick_of(rates));
                break;
            }
            case 1: {
                static const std::vector<std::string> spans = {"0 0", "0 2", "1 5", "10 40", "90 200"};
                run("ads latency " + kind + " " + pick_of(spans));
                break;
            }
            default: {
                static const std::vector<std::string> errors = {"\"No fill.\"", "\"Network error.\"",
                                                                "\"Internal error.\"", "\"\""};
                run("ads fail " + kind + " " + pick_of(errors));
                break;
            }
        }
    }

    // What a player of this scene can do to ask for ads.
    std::vector<std::string> player_actions() {
        std::vector<std::string> a;
        if (scene_ != "ConsentFixture")
            a = {"call AdsManager.Instance ShowInterstitial", "call AdsManager.Instance ShowBanner",
                 "call AdsManager.Instance DestroyBannerAd"};
        if (scene_ == "AdsFixture") {
            a.insert(a.end(), {"press \"/Canvas/WatchA\"", "press \"/Canvas/WatchB\"", "press \"/Canvas/WatchA\"",
                               "set \"/Canvas/BigBannerPanel\".active true",
                               "set \"/Canvas/BigBannerPanel\".active false", "set \"/Canvas/PausePanel\".active true",
                               "set \"/Canvas/PausePanel\".active false"});
        } else if (scene_ == "ConsentFixture") {
            a.insert(a.end(), {"call AppOpenAd1.instance LoadAd", "call AppOpenAd1.instance ShowAdIfAvailable"});
            if (scene_is_consent() && !answered_) {
                a.push_back("call \"/Consent\".ConsentScript Yes");
                a.push_back("call \"/Consent\".ConsentScript No");
            }
        } else if (scene_ == "_gamePlay") {
            // The pause popup's buttons are not placed yet: resuming is what
            // they do to the time scale, and a restart asks for an
            // interstitial and reloads at once, as the result popup does.
            a.insert(a.end(), {"call mycontroller.instance _pauseGame", "set time.scale 1", "key t",
                               "call AdsManager.Instance ShowInterstitial\nload _gamePlay"});
        }
        return a;
    }

    bool scene_is_consent() { return console_->world().find_path("/Consent") != nullptr; }

    void step() {
        const int roll = pick(20);
        if (roll < 4) {
            network_fault();
        } else if (roll < 10) {
            const std::string action = pick_of(player_actions());
            std::istringstream lines(action);
            for (std::string line; std::getline(lines, line);) run(line);
            if (action.find("ConsentScript") != std::string::npos) {
                answered_ = true;
                answered_at_ = real_now();
            }
        } else if (roll < 12) {
            // The player closes whatever is on screen, at a random moment.
            if (showing()) close_showing();
        } else if (roll < 14) {
            if (showing() == engine::AdKind::Rewarded) finish_video();
        } else if (roll < 15) {
            run(pick(2) ? "app background" : "app foreground");
        } else if (roll < 16) {
            // Time passing, and the player setting the device's clock back
            // or forward (no time passes then).
            static const std::vector<std::string> jumps = {"advance 1",     "advance 600",  "advance 14399",
                                                           "advance 14401", "advance 86400", "shift -86400",
                                                           "shift -14401",  "shift 172800"};
            run("clock " + pick_of(jumps));
        } else if (roll < 17) {
            static const std::vector<std::string> memory = {"512", "1024", "1025", "4096"};
            run("device memory " + pick_of(memory));
        } else {
            static const std::vector<std::string> spans = {"0.1", "0.5", "1", "2.5", "6"};
            play_for(pick_of(spans));
        }
    }

    double real_now() { return number("time.real_now"); }

    // Frames keep coming and game time runs on, ad or none.
    void play_for(const std::string& seconds) {
        const auto frame = number("time.frame");
        const auto now = number("time.now");
        const auto scale = number("time.scale");
        const bool ad_up = showing().has_value();
        run("run " + seconds);
        const double span = std::stod(seconds);
        if (number("time.frame") < frame + std::floor(span * 60 - 1))
            broke("frames stopped coming during run " + seconds);
        const double later = number("time.now");
        const double later_scale = number("time.scale");
        // A scene load in between restarts game time; the game's own pause
        // and resume change the scale.
        if (ad_up && scale > 0 && later_scale == scale && later < now + span * scale * 0.5 && !reloaded_since(now))
            broke("game time stood still while an ad was on screen");
    }
    bool reloaded_since(double now) { return number("time.now") < now; }

    void close_showing() {
        const engine::AdKind kind = *showing();
        run("ads close");
        ++stats_.closed;
        if (showing()) broke("an ad was still on screen after it was closed");
        run("frames 2");
        if (kind == engine::AdKind::AppOpen && scene_ == "ConsentFixture" && truthy("AppOpenAd1.instance.isShowingAd") &&
            !showing())
            broke("the app-open manager still believes its ad is on screen after it was closed");
    }

    void finish_video() {
        const engine::Value index = value("AdsManager.Instance.rewardedVideoButton.Index");
        run("ads finish");
        run("frames 1");
        ++finished_;
        ++stats_.finished;
        if (index.kind() == engine::Value::Kind::Int && index.as_int() == 0) {
            expected_coins_ += 1000;
            ++stats_.paid;
        }
    }

    void check_after_step() {
        if (coins() != expected_coins_)
            broke("coins " + std::to_string(coins()) + ", expected " + std::to_string(expected_coins_) + " after " +
                  std::to_string(finished_) + " finished videos");
        if (rewards_logged() > finished_) broke("more rewards than finished videos");
        if (showing() && scene_ != "_gamePlay" && number("time.scale") == 0 && !paused_by_game())
            broke("the time scale is 0 while an ad is on screen");
        if (answered_ && real_now() > answered_at_ + 4.6 && scene_is_consent())
            broke("the consent scene did not go on 4 s after the answer");
    }
    bool paused_by_game() { return scene_ == "_gamePlay"; }

    // Every ad can be closed at the end; nothing is left on screen.
    void wind_down() {
        for (int i = 0; i < 4 && showing(); ++i) close_showing();
        if (showing()) broke("a full-screen ad could not be closed");
        run("run 1");
        for (int i = 0; i < 4 && showing(); ++i) close_showing();
        run("ads state");
        check_after_step();
    }

    std::string scene_;
    std::mt19937_64 rng_;
    int steps_;
    std::ostringstream out_;
    std::unique_ptr<sim::Console> console_;
    std::vector<std::string> lines_;
    int expected_coins_ = 0;
    int finished_ = 0;
    bool answered_ = false;
    double answered_at_ = 0;
    Stats stats_;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 100;
    std::uint64_t seed = 1;
    int steps = 80;
    std::string only;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "mechcity-ad-campaign: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--rounds") rounds = std::stoi(next());
            else if (a == "--seed") seed = std::stoull(next());
            else if (a == "--steps") steps = std::stoi(next());
            else if (a == "--scene") only = next();
            else if (a == "--quiet") quiet = true;
            else throw std::invalid_argument(a);
        } catch (const std::exception&) {
            std::cerr << "usage: mechcity-ad-campaign [--rounds N] [--seed S] [--steps K] [--scene NAME] [--quiet]\n";
            return 2;
        }
    }
    if (!only.empty() && std::find(kScenes.begin(), kScenes.end(), only) == kScenes.end()) {
        std::cerr << "mechcity-ad-campaign: no scene " << only << " in the campaign\n";
        return 2;
    }
    engine::register_engine_types();
    engine::register_kit_types();
    game::register_game_types();
    fixture::register_fixture_types();

    int broken = 0;
    std::vector<int> per_scene(kScenes.size(), 0);
    Round::Stats total;
    for (int r = 0; r < rounds; ++r) {
        const std::uint64_t s = seed + static_cast<std::uint64_t>(r);
        const std::size_t which = only.empty() ? static_cast<std::size_t>(s % kScenes.size())
                                               : static_cast<std::size_t>(std::find(kScenes.begin(), kScenes.end(), only) - kScenes.begin());
        Round round(kScenes[which], s, steps);
        const auto finding = round.play();
        ++per_scene[which];
        const Round::Stats& st = round.stats();
        total.steps += st.steps;
        total.closed += st.closed;
        total.finished += st.finished;
        total.paid += st.paid;
        total.requests += st.requests;
        if (finding) {
            ++broken;
            std::cout << "ROUND seed " << s << " (" << kScenes[which] << "): " << finding->rule << "\n"
                      << "--- script\n" << round.script() << "--- console output (last lines)\n";
            const std::string out = round.output();
            std::cout << out.substr(out.size() > 3000 ? out.size() - 3000 : 0) << "---\n";
        } else if (!quiet) {
            std::cout << "round seed " << s << " (" << kScenes[which] << "): ok\n";
        }
    }
    std::cout << rounds << " rounds (";
    for (std::size_t i = 0; i < kScenes.size(); ++i)
        std::cout << (i ? ", " : "") << kScenes[i] << " " << per_scene[i];
    std::cout << "), " << broken << " broke a rule\n"
              << total.steps << " steps, " << total.requests << " ad loads asked, " << total.closed
              << " full-screen ads closed by the player, " << total.finished << " videos watched to the end, "
              << total.paid << " of them to a paying button\n";
    return broken ? 1 : 0;
}
