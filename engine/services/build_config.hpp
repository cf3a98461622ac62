#pragma once
// The build configuration: the app's ad network account (app id, ad unit ids,
// the network's test unit ids), the store addresses, the policy and terms
// addresses, and how the simulated ad network behaves. One settings file,
// content/build_config.json; nothing of it lives in code.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/ad_types.hpp"

namespace engine {

// How the simulated network answers the loads of one kind.
struct AdKindBehaviour {
    double fill = 1.0;         // share of loads that fill, 0..1
    double latency_min = 0.0;  // seconds of real time from a load to its event
    double latency_max = 0.0;
    std::vector<std::string> failure_texts{"No fill."};  // used in turn by loads that do not fill
};

// What a watched rewarded video pays, as the network reports it.
struct AdRewardSetting {
    double amount = 1;
    std::string type = "Reward";
};

struct AdNetworkSettings {
    std::uint64_t seed = 1;
    std::array<AdKindBehaviour, kAdKindCount> kinds{};
    AdRewardSetting reward;
    // The window's presentation: a rewarded video's length and the countdown
    // before a full-screen ad's close button appears.
    double video_seconds = 15.0;
    double close_countdown_seconds = 3.0;
};

struct BuildConfig {
    std::string app_id;
    // The app's own units by name: "banner", "banner2", "big_banner",
    // "interstitial", "interstitial2", "rewarded", "app_open".
    std::map<std::string, std::string> ad_units;
    // The ad network's published test units, by kind word.
    std::map<std::string, std::string> test_units;
    std::string store_page;
    std::string maker_listing;
    std::string privacy_policy;
    std::string terms;
    // The application's product name (the gallery's album is named after it).
    std::string product_name = "mechcity";
    AdNetworkSettings ad_network;

    // The unit of that name, or empty.
    [[nodiscard]] std::string unit(const std::string& name) const;
    [[nodiscard]] std::string test_unit(AdKind kind) const;
};

// A settings file that cannot be read or has a wrong field; the text names
// the file and the field.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

BuildConfig load_build_config(const std::filesystem::path& file);
BuildConfig parse_build_config(const std::string& text, const std::string& file_name);

}  // namespace engine
