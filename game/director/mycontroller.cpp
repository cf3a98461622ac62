/*
 * Defines the director's static members, registers the first live director and logs gaps in the
 * designer tables. The statics belong to the class, so they keep their values when a scene and its
 * director go away.
 */
#include "game/director/mycontroller.hpp"

#include "engine/core/log.hpp"

namespace game {

engine::Ref<mycontroller> mycontroller::instance;
engine::StaticEvent<> mycontroller::ShootMissile;
engine::StaticEvent<> mycontroller::ShootFireBall;
engine::StaticEvent<> mycontroller::ShootShocker;
engine::StaticEvent<> mycontroller::ShootShocker1;
engine::StaticEvent<> mycontroller::ShootShocker2;
engine::StaticEvent<> mycontroller::ShootShocker3;
engine::StaticEvent<> mycontroller::CarMissile;
GO mycontroller::_lvlFailed;
AudioRef mycontroller::_lvlfailedSnd;
AudioRef mycontroller::_buildBlasting;
AudioRef mycontroller::CarBlasting;
AudioRef mycontroller::_firing;
AudioRef mycontroller::_levlUpSnd;
AudioRef mycontroller::_levlUpSnd1;
GO mycontroller::_enemyPar;
GO mycontroller::_btn;
GO mycontroller::_Gamestats;
TextRef mycontroller::_totl;
TextRef mycontroller::_nam;
bool mycontroller::_bool = false;
bool mycontroller::_rot = false;
bool mycontroller::_levelUp = false;
std::string mycontroller::_name;
engine::Vec3 mycontroller::_iPos;
int mycontroller::a = 0;

void mycontroller::awake() {
    // The first director created stays registered; a destroyed one reads as
    // absent, so the next scene's director takes its place.
    if (!instance) instance = this;
    // Runs for a second director too, even though that one was not registered.
    stop_all_sequences();
}

void mycontroller::report_missing(const char* table_name, int index) {
    // insert() reports false for a name already in the set, so a table with bad indices 7 and then
    // 9 logs the 7 alone.
    if (!reported_.insert(table_name).second) return;
    engine::log_error(std::string("mycontroller.") + table_name + " has no entry for index " + std::to_string(index));
}

}  // namespace game
