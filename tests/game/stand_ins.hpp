#pragma once
// Stand-ins for the registered behaviours of subsystems a test build may not
// have yet (the mission handler), under their real names and with the
// fields other subsystems reach by name. One set for every test, since the
// registry keeps the first type of a name.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace game_test {

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::TypeBuilder;

struct StandInMissionHandler : Behaviour {
    inline static Ref<StandInMissionHandler> OpenWorldInstance;
    int MissionNo = 0;
    static void reflect(TypeBuilder<StandInMissionHandler>& t) {
        t.field("MissionNo", &StandInMissionHandler::MissionNo);
        t.static_ref("OpenWorldInstance", &StandInMissionHandler::OpenWorldInstance);
    }
};

// The skin shop's controller, refreshed by the robot shop's entries.
struct StandInSkinsComtroller : Behaviour {
    int refreshed = 0;
    void Prefs() { ++refreshed; }
    static void reflect(TypeBuilder<StandInSkinsComtroller>& t) { t.op("Prefs", &StandInSkinsComtroller::Prefs); }
};

// After the game's own types, so a real type of that name always wins.
inline void register_stand_ins() {
    auto& r = engine::registry();
    if (!r.find("MissionHandler")) r.add<StandInMissionHandler, Behaviour>("MissionHandler");
    if (!r.find("SkinsComtroller")) r.add<StandInSkinsComtroller, Behaviour>("SkinsComtroller");
}

}  // namespace game_test
