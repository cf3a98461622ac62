// The dragon forms: the robot turning into the dragon (with the trip up to
// the planet sky and back down to where it took off) and the robot riding a
// parked dragon.
#include "engine/fx/render_settings.hpp"
#include "engine/kits/heli/heli_flight_controller.hpp"
#include "engine/ui/slider.hpp"
#include "game/combat/flyers/dragon_fly_controller.hpp"
#include "game/director/form_pose.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;
using form_pose::take_local_pose;

namespace {

constexpr double kToPlanetSky = 1.5;  // fly-up: the sky changes
constexpr double kOnPlanet = 1.5;     // then the dragon is up there
constexpr double kToEarthSky = 3;     // fly-down: the sky changes back
constexpr double kLanded = 3;         // then the robot stands again
constexpr float kPlanetHeight = 5000;
// The dragon's bar is this entry of `sliders`.
constexpr int kDragonBar = 2;

void place_at_local(const GO& o, const engine::Vec3& p) {
    if (o) o->transform().set_local_position(p);
}

// A cut scene plays where the dragon is.
void play_cut_scene_at(const GO& cut, const GO& dragon) {
    if (!cut) return;
    if (dragon) cut->transform().set_position(dragon->transform().position());
    cut->set_active(true);
}

}  // namespace

void mycontroller::show_dragon_bars() {
    if (dragonSlider) {
        dragonSlider->game_object().set_active(true);
        if (auto* anim = animation_of(&dragonSlider->game_object())) anim->set_enabled(true);
    }
    if (mode() == Mode::CityDestruction) return;
    if (const GO* bar = entry(sliders, kDragonBar, "sliders"); bar && *bar) {
        (*bar)->set_active(true);
        if (auto* anim = animation_of(bar->get())) anim->set_enabled(true);
    }
}

void mycontroller::hide_dragon() {
    set_active(DragonMain, false);
    set_active(Dragon, false);
    if (const GO* bar = entry(sliders, kDragonBar, "sliders")) set_active(*bar, false);
}

void mycontroller::lift_dragon_ceiling(float by) {
    auto* flight = Dragon ? Dragon->get_component<engine::HeliFlightController>() : nullptr;
    if (!flight || flight->max_height <= 0) return;
    flight->max_height += by;
    dragon_ceiling_lift_ += by;
}

void mycontroller::changeToDragon() {
    set_all(ObjectsToOff, false);
    set_form(Form::Dragon);
    hideAll();
    set_all(ThingstoOfForDragon, false);
    if (_myrobot) {
        form_pose::burst_at(TransformParticles, _myrobot);
        take_local_pose(Dragon, _myrobot);
    }
    show_dragon_bars();
    set_active(DragonMain, true);
    set_active(Dragon, true);
    if (Dragon) {
        DragonPosOnStartOfPlannet = Dragon->transform().local_position();
        RotDragon = Dragon->transform().local_rotation();
    }
    if (mode() == Mode::CityDestruction) return;
    play_cut_scene_at(DraginFlyUpCutSean, Dragon);
    set_active(Dragon, false);
    start_sequence(OnPlannet(), "OnPlannet");
}

engine::Sequence mycontroller::OnPlannet() {
    co_await engine::seconds(kToPlanetSky);
    world().system<engine::RenderSettings>().set_sky(skyboxPlanet);
    co_await engine::seconds(kOnPlanet);
    if (Dragon) {
        engine::Vec3 p = Dragon->transform().local_position();
        p.y += kPlanetHeight;
        Dragon->transform().set_local_position(p);
    }
    // Up there the flight's ceiling is the planet's, not the city's.
    lift_dragon_ceiling(kPlanetHeight);
    set_active(DraginFlyUpCutSean, false);
    if (mode() == Mode::CityDestruction) co_return;
    if (flying_enemies_wanted()) {
        set_active(Dragon, true);
        set_active(FlyingAi, true);
    } else {
        // Left so on purpose: in the open world's ground missions the dragon
        // stays hidden up there.
        set_active(FlyingAi, false);
    }
}

void mycontroller::_changeToRobotFromDragon() {
    // A return during the fly-up ends the trip: otherwise its last step would
    // bring the dragon and the flying enemies back over the landed robot.
    stop_sequence("OnPlannet");
    set_form(Form::Robot);
    set_all(ObjectsToOff, true);
    hideAll();
    stop_extra_sounds();
    reveal_hud_bars();
    if (mode() == Mode::CityDestruction) {
        deactivate_drones();
        if (Dragon) {
            form_pose::burst_at(TransformParticles, Dragon);
            take_local_pose(_myrobot, Dragon);
        }
        hide_dragon();
        if (const GO* bar = entry(sliders, kDragonBar, "sliders"); bar && *bar)
            if (auto* anim = animation_of(bar->get())) anim->set_enabled(true);
        restore_after_flight();
        start_sequence(_changeToRobotControlls2(), "_changeToRobotControlls2");
    } else {
        start_sequence(PlayBackRobot(), "PlayBackRobot");
        deactivate_drones();
        set_active(FlyingAi, false);
    }
    write_int(*this, keys::kDisableAnim, 2);
}

void mycontroller::LandDragon() {
    // Outside city destruction the transformed dragon is always on its way
    // up, up there or hidden: walking would drop it 5000 m onto the city.
    if (form() == Form::Dragon && mode() != Mode::CityDestruction) {
        _changeToRobotFromDragon();
        return;
    }
    if (Dragon)
        if (auto* flight = Dragon->get_component<DragonFlyController>()) flight->WalkDragon();
}

engine::Sequence mycontroller::PlayBackRobot() {
    set_all(ObjectsToOff, true);
    hide_dragon();
    play_cut_scene_at(DraginFlyDownCutSean, Dragon);
    co_await engine::seconds(kToEarthSky);
    world().system<engine::RenderSettings>().set_sky(skyboxEarth);
    co_await engine::seconds(kLanded);
    set_active(DraginFlyDownCutSean, false);
    lift_dragon_ceiling(-dragon_ceiling_lift_);
    // Back where the dragon took off, however far it flew up there.
    place_at_local(TransformParticles, DragonPosOnStartOfPlannet);
    if (_myrobot) {
        _myrobot->transform().set_local_position(DragonPosOnStartOfPlannet);
        _myrobot->transform().set_local_rotation(RotDragon);
    }
    set_active(TransformParticles, true);
    hide_dragon();
    restore_after_flight();
    start_sequence(_changeToRobotControlls2(), "_changeToRobotControlls2");
}

void mycontroller::changeToDragonWithRobot() {
    record_achievement(*this, 14, 13);
    set_all(ObjectsToOff, false);
    set_active(DragonRideInBtn, false);
    if (mode() != Mode::CityDestruction) {
        if (flying_enemies_wanted()) {
            set_active(Dragon, true);
            set_active(FlyingAi, true);
        } else {
            set_active(FlyingAi, false);
        }
    }
    set_form(Form::RiddenDragon);
    hideAll();
    set_all(ThingstoOfForDragon, false);
    if (_myrobot) {
        form_pose::burst_at(TransformParticles, _myrobot);
        take_local_pose(Dragon, _myrobot);
    }
    show_dragon_bars();
    if (const GO* parked = entry(DummyDragons, dummyDRAGONNo, "DummyDragons")) set_active(*parked, false);
    set_active(DragonMain, true);
    set_active(Dragon, true);
    set_active(RobotModel, true);
    if (Dragon)
        if (auto* flight = Dragon->get_component<DragonFlyController>()) flight->FlyingDragon();
    set_active(OldRobotBtn, false);
    set_active(NewRobotBtn, true);
    call_registered("AdsManager", "Instance", "ShowInterstitial");
}

void mycontroller::_changeToRobotFromRobotDragon() {
    set_all(ObjectsToOff, true);
    set_active(OldRobotBtn, true);
    set_active(NewRobotBtn, false);
    landing();
    set_form(Form::Robot);
    hideAll();
    stop_extra_sounds();
    reveal_hud_bars();
    if (_myrobot) {
        form_pose::burst_at(TransformParticles, _myrobot);
        take_local_pose(_myrobot, Dragon);
    }
    set_active(RobotModel, false);
    hide_dragon();
    if (const GO* parked = entry(DummyDragons, dummyDRAGONNo, "DummyDragons")) set_active(*parked, true);
    restore_after_flight();
    set_active(_myrobot, true);
    set_all(_robotControlls, true);
    write_int(*this, keys::kDisableAnim, 2);
}

}  // namespace game
