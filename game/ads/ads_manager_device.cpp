// The manager's readings of the device, and opening the maker's pages.
#include <cctype>
#include <cstdlib>

#include "engine/services/services.hpp"
#include "game/ads/ads_manager.hpp"

namespace game {

void AdsManager::MoreApps(std::string url) { engine::browser().open_url(url); }

float AdsManager::GetRamSizeSystem() { return static_cast<float>(engine::device().memory_mb()); }

// Reads up to three characters after the first dash: "API-30 (" yields "30 ", and the trailing
// blank is skipped to give 30. With no dash, or with nothing after it, the result is 0.
int AdsManager::GetapiLevel() {
    const std::string os = engine::device().os_description();
    const auto dash = os.find('-');
    if (dash == std::string::npos) return 0;
    const std::string digits = os.substr(dash + 1, 3);
    // Blanks around the number are allowed; anything else reads as 0.
    const char* p = digits.c_str();
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) return 0;
    while (*end == ' ') ++end;
    return *end ? 0 : static_cast<int>(v);
}

// False only for 8.1.0 with less than 1024 MB; the 16 characters compared are exactly the length
// of "Android OS 8.1.0".
bool AdsManager::IsValidSDK() {
    const std::string head = engine::device().os_description().substr(0, 16);
    return !(head == "Android OS 8.1.0" && engine::device().memory_mb() < 1024);
}

bool AdsManager::IsInternetAvailable() {
    return engine::device().reachability() != engine::Reachability::NotReachable;
}

// Sixteen characters leave room for the 13 of "Android OS 11" and what follows them.
bool AdsManager::IsAndroid11() {
    return engine::device().os_description().substr(0, 16).find("Android OS 11") != std::string::npos;
}

}  // namespace game
