#pragma once
// The ad network's vocabulary: kinds, requests, errors, rewards, paid values,
// banner sizes and positions, and the events an ad object reports.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class AdKind { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
inline constexpr int kAdKindCount = 4;
// "banner", "interstitial", "rewarded", "app_open": the console's and the
// settings file's words for the kinds.
const char* to_string(AdKind kind);
bool ad_kind_from(const std::string& word, AdKind& out);

// A load request. The game only ever sends the default, empty one.
struct AdRequest {};

struct AdError {
    std::string message;
};

struct AdReward {
    double amount = 0;
    std::string type;
};

// What an impression earned, in micros of the currency.
struct AdValue {
    std::string currency_code;
    std::int64_t value = 0;
};

struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize medium_rectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* to_string(AdPosition p);

// The handlers of one ad object. Each runs on one of the network's worker
// threads, never on the frame thread; a handler that touches the game hands
// its work over to the frame loop.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed_to_load;
    std::function<void()> opened;  // presented
    std::function<void()> closed;  // dismissed
    std::function<void(const AdError&)> failed_to_show;
    std::function<void(const AdReward&)> reward_earned;
    std::function<void()> impression;
    std::function<void(const AdValue&)> paid;
};

}  // namespace engine
