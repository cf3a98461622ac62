// The flying forms: the eagle, the jet and the helicopter on and off, the
// parked aircraft the jet and helicopter are taken from, the flying-enemies
// rule and the landing, and the registration of every operation of this file
// and of mycontroller_dragon.cpp.
#include "engine/reflect/registry.hpp"
#include "engine/ui/slider.hpp"
#include "game/director/form_pose.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;
using form_pose::take_local_pose;

namespace {

// The open-world missions that are fought in the air.
constexpr int kAirMissionA = 6;
constexpr int kAirMissionB = 7;

int current_mission() {
    const engine::Value v = registered_field("MissionHandler", "OpenWorldInstance", "MissionNo");
    return v.is_number() ? static_cast<int>(v.as_number()) : -1;
}

void set_bar(const SliderRef& bar, bool on) {
    if (bar) bar->game_object().set_active(on);
}

}  // namespace

// What sets the three flying forms apart; everything else they share.
struct mycontroller::Flyer {
    Form form;
    GO mycontroller::*body;
    GOs mycontroller::*objects;
    SliderRef mycontroller::*bar;
    SliderRef mycontroller::*bar2;
    // The first-use achievement and its guard; 0 for none.
    int achievement, guard;
    // Taken from a parked aircraft: its ride-in button goes, and an
    // interstitial is asked for.
    GO mycontroller::*ride_in_button;
};

const mycontroller::Flyer& mycontroller::flyer(Form form) {
    using M = mycontroller;
    static const Flyer kEagle{Form::Eagle, &M::Eagle, &M::EagleObjects, &M::EagleSlider, &M::EagleSlider2, 0, 0,
                              nullptr};
    static const Flyer kJet{Form::Jet, &M::Jet, &M::JetObjects, &M::JetSlider, &M::JetSlider2, 15, 11,
                            &M::JetRideIn};
    static const Flyer kHali{Form::Helicopter, &M::Hali, &M::HaliObjects, &M::HaliSlider, &M::HaliSlider2, 13, 12,
                             &M::HaliRideIn};
    return form == Form::Jet ? kJet : form == Form::Helicopter ? kHali : kEagle;
}

bool mycontroller::flying_enemies_wanted() const {
    if (mode() != Mode::OpenWorld) return true;
    const int m = current_mission();
    return m == kAirMissionA || m == kAirMissionB;
}

void mycontroller::flying_enemies_rule() {
    if (mode() == Mode::CityDestruction) return;
    set_active(FlyingAi, flying_enemies_wanted());
}

void mycontroller::landing() {
    if (mode() == Mode::CityDestruction) return;
    deactivate_drones();
    set_active(FlyingAi, false);
}

void mycontroller::restore_after_flight() {
    // Every flying form and dragon hides these on the way up; nothing else
    // brings them back, so the robot would land without its bar.
    set_all(ThingstoOfForDragon, true);
}

void mycontroller::stop_extra_sounds() {
    set_active(sndBtnOn, false);
    set_active(sndBtnOff, false);
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->stop();
    stop_if_playing(_firing);
}

void mycontroller::fly(Form form) {
    const Flyer& f = flyer(form);
    if (f.achievement) record_achievement(*this, f.achievement, f.guard);
    set_all(ObjectsToOff, false);
    // The form's row sets `OffGroundEnemies` (and `EagleControl` for the eagle).
    set_form(f.form);
    if (f.form == Form::Eagle) play_once(TransformationSound, EagleSound);
    flying_enemies_rule();
    hideAll();
    set_all(ThingstoOfForDragon, false);
    // The button that offered the aircraft would otherwise stay on screen,
    // and a second press would pull the flying aircraft back to where the
    // robot boarded it.
    if (f.ride_in_button) set_active(this->*f.ride_in_button, false);
    const GO& body = this->*f.body;
    form_pose::burst_at(TransformParticles, _myrobot);
    take_local_pose(body, _myrobot);
    set_active(body, true);
    set_all(this->*f.objects, true);
    set_bar(this->*f.bar, true);
    if (mode() != Mode::CityDestruction) set_bar(this->*f.bar2, true);
    if (f.ride_in_button) call_registered("AdsManager", "Instance", "ShowInterstitial");
}

void mycontroller::land_from(Form form) {
    const Flyer& f = flyer(form);
    set_all(ObjectsToOff, true);
    landing();
    set_form(Form::Robot);
    hideAll();
    stop_extra_sounds();
    reveal_hud_bars();
    const GO& body = this->*f.body;
    form_pose::burst_at(TransformParticles, body);
    take_local_pose(_myrobot, body);
    set_all(this->*f.objects, false);
    set_active(body, false);
    if (f.form == Form::Helicopter)
        if (const GO* bar = entry(sliders, 3, "sliders")) set_active(*bar, false);
    set_bar(this->*f.bar, false);
    set_bar(this->*f.bar2, false);
    restore_after_flight();
    start_sequence(_changeToRobotControlls2(), "_changeToRobotControlls2");
    write_int(*this, keys::kDisableAnim, 2);
}

void mycontroller::ChangeToEagle() { fly(Form::Eagle); }
void mycontroller::changeToRobotfromEagle() { land_from(Form::Eagle); }
void mycontroller::ChangeToJet() { fly(Form::Jet); }
void mycontroller::changeToRobotfromJet() { land_from(Form::Jet); }
void mycontroller::ChangeToHali() { fly(Form::Helicopter); }
void mycontroller::changeToRobotfromHali() { land_from(Form::Helicopter); }

// Once ridden, a parked aircraft stays away for the rest of the level.
void mycontroller::OffJET() {
    if (const GO* parked = entry(JET, dummyJET, "JET")) set_active(*parked, false);
}

void mycontroller::OffHali() {
    if (const GO* parked = entry(Haliii, DummyHali, "Haliii")) set_active(*parked, false);
}

void mycontroller::reflect_flying(engine::TypeBuilder<mycontroller>& t) {
    t.op("ChangeToEagle", &mycontroller::ChangeToEagle);
    t.op("changeToRobotfromEagle", &mycontroller::changeToRobotfromEagle);
    t.op("ChangeToJet", &mycontroller::ChangeToJet);
    t.op("changeToRobotfromJet", &mycontroller::changeToRobotfromJet);
    t.op("ChangeToHali", &mycontroller::ChangeToHali);
    t.op("changeToRobotfromHali", &mycontroller::changeToRobotfromHali);
    t.op("OffJET", &mycontroller::OffJET);
    t.op("OffHali", &mycontroller::OffHali);
    t.op("changeToDragon", &mycontroller::changeToDragon);
    t.op("_changeToRobotFromDragon", &mycontroller::_changeToRobotFromDragon);
    t.op("LandDragon", &mycontroller::LandDragon);
    t.sequence("OnPlannet", &mycontroller::OnPlannet);
    t.sequence("PlayBackRobot", &mycontroller::PlayBackRobot);
    t.op("changeToDragonWithRobot", &mycontroller::changeToDragonWithRobot);
    t.op("_changeToRobotFromRobotDragon", &mycontroller::_changeToRobotFromRobotDragon);
}

}  // namespace game
