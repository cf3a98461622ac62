#pragma once
// Every key the game keeps in the settings store, spelled exactly as saved
// games have them (keys are case sensitive: "FirstTime" and "firstTime" are
// two keys). Families of keys are built by the functions below.
#include <string>

#include "game/state/mode.hpp"

namespace game::keys {

// Wallet.
inline constexpr const char* kCoins = "_coin";
inline constexpr const char* kGems = "Total_Dimond";
inline constexpr const char* kCash = "_cash";  // the coin counter's balance before an animated add

// Consent: 0 or missing = not yet given, 1 = given.
inline constexpr const char* kIsFirstTime = "IsFirstTime";

// Progress and unlocks.
inline constexpr const char* kLevelChallenge = "LevelID";
inline constexpr const char* kLevelTimeLimit = "Level2ID";
inline constexpr const char* kLevelRhino = "Level3ID";
inline constexpr const char* kLevelCity = "Level4ID";
inline constexpr const char* kLevelOpenWorld = "LevelOpenWorldID";
inline constexpr const char* kTotalLevels = "TotalLevels";
inline constexpr const char* kCompleted = "Completed";
inline constexpr const char* kKilledEnemies = "KilledEnemies";
inline constexpr const char* kPower = "Power";
inline constexpr const char* kBurgerCar = "BurgerCar";
inline constexpr const char* kWheelChair = "WheelChair";
inline constexpr const char* kToyota = "toyota";
inline constexpr const char* kTrainUnlocked = "TrainUnlocekd";
inline constexpr const char* kJetUnlocked = "JetUnlocked";
inline constexpr const char* kHeliUnlocked = "HeliUnlocked";
inline constexpr const char* kWeather = "Weather";
// 1 once the time-limit mode has been bought with gems, so the purchase lasts.
inline constexpr const char* kTimeLimitModeBought = "TimeLimitModeBought";

// Profile, consent and timers.
inline constexpr const char* kFirstTimeMenu = "FirstTime";
inline constexpr const char* kFirstTimeLevel = "firstTime";
inline constexpr const char* kOneTime = "OneTime";
inline constexpr const char* kName = "name";
inline constexpr const char* kAvatar = "avatar";
inline constexpr const char* kConsentGiven = "IsFirstTime";
inline constexpr const char* kDateInitialized = "DateInitialized";
inline constexpr const char* kReceivedDate = "ReceivedDate";
inline constexpr const char* kDateInitializedForSpin = "DateInitializedForSpin";
inline constexpr const char* kSpinGivenFirstTime = "SpinGivenFirstTime";
inline constexpr const char* kLevelPoints = "LevelPoints";

// Shop, skins, colouring.
inline constexpr const char* kSelectedImage = "SelectedImage";
inline constexpr const char* kFreeCanvas = "freeCanvas";
inline constexpr const char* kOnBackFrom = "OnBackFrom";

// Written but never consulted for a decision; kept because saved games have them.
inline constexpr const char* kDisableAnim = "disableAnim";
inline constexpr const char* kDisAi = "disAi";
// Read but never written: always 0.
inline constexpr const char* kTotal = "total";

// Mode-private families.
inline constexpr const char* kMissionFaded = "DoFADED";
inline constexpr const char* kHints = "Hints";
inline constexpr const char* kSoundSettings = "SoundSettings";
inline constexpr const char* kFirstScore = "FirstScore";
inline constexpr const char* kPreviousScore = "PreviousScore";

// "LevelOpenWorldID" + mission number.
std::string open_world_level(int mission);
// "Hand", "Hand1", "Hand2", "Hand3": the tutorial hand shown once in modes
// 0..3; nullptr for the open world, which has none.
const char* tutorial_hand(Mode mode);
// "Mission" + n + "Done", n = 1..20.
std::string achievement(int n);
// "ClaimedOnce" + m.
std::string achievement_guard(int m);
// "Car1Skin" .. "Car5Skin" for robot 1..5.
std::string car_skin(int robot);
// "WPrice" + weapon id.
std::string weapon_price(int weapon);
// "ModeHR" + variant index.
std::string highway_variant(int index);
// "RewardGiven" + day number.
std::string reward_given(int day);
// "Com1" .. "Com4": open-world mission objectives.
std::string mission_objective(int n);

}  // namespace game::keys
