// The train: the robot steps into it where it stands, horn blowing, and
// drives it with the car's controls; the car's transform button brings the
// robot back (mycontroller_forms.cpp), and the parked train it came from
// stays hidden.
#include "game/director/form_pose.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;
using form_pose::take_local_pose;

namespace {
constexpr double kSoundOffDelay = 4;
constexpr double kControlsDelay = 0.001;
// The train stands this much above the robot's feet, on its rails.
constexpr float kTrainRaise = 1;
}  // namespace

void mycontroller::_changeToTrain() {
    play_once(TransformationSound, TrainHorn);
    set_form(Form::Train);
    hideAll();
    // The offer goes with the robot: the parked train it stood by is hidden
    // (OffTrainn) before its point can see the robot leave.
    set_active(TrainRideIn, false);
    invoke("Sound", kSoundOffDelay);
    form_pose::burst_at(TransformParticles, _myrobot);
    take_local_pose(Train, _myrobot, kTrainRaise);
    set_active(Train, true);
    start_sequence(_changeToTrainControlls(), "_changeToTrainControlls");
    ask_interstitial();
}

engine::Sequence mycontroller::_changeToTrainControlls() {
    co_await engine::seconds(kControlsDelay);
    set_all(_carControls, true);
    set_all(_carObjects, true);
    reveal_hud_bars();
    set_active(carObject, true);
}

void mycontroller::OffTrainn() {
    if (const GO* parked = entry(Trains, dummyTrain, "Trains")) set_active(*parked, false);
}

// An interstitial at a switch into a vehicle; none while no ads manager is about.
void mycontroller::ask_interstitial() { call_registered("AdsManager", "Instance", "ShowInterstitial"); }

}  // namespace game
