// Robot and car: the transformation with its model and delays, the robot's
// return endings that the other forms share, steering mode and the car's
// extra sound.
#include "engine/kits/car/car_ai_driver.hpp"
#include "engine/kits/car/car_settings.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "game/director/form_pose.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;
using form_pose::take_local_pose;

namespace {

// The robot with this index folds and unfolds without a pause.
constexpr int kInstantRobot = 2;
// In seconds, like the two delays below. Robot 2 waits this long in place of either one, and
// unfold_robot waits it once before it tests which form was left.
constexpr double kInstant = 0.001;
constexpr double kToCarDelay = 3.0;
constexpr double kToRobotDelay = 2.7;

engine::Animator* animator_of(const GO& o) { return o ? o->get_component<engine::Animator>() : nullptr; }

// An empty object, or one with no Animator, is passed over.
void set_param(const GO& o, const char* name, bool v) {
    if (auto* a = animator_of(o)) a->set_bool(name, v);
}

// The object, its image and its button are switched together, since activating an object does not
// turn on a component that was disabled by itself.
void show_sound_button(const GO& o, bool on) {
    if (!o) return;
    o->set_active(on);
    if (auto* img = o->get_component<engine::Image>()) img->set_enabled(on);
    if (auto* btn = o->get_component<engine::Button>()) btn->set_enabled(on);
}

}  // namespace

// First half of the change: the folding model takes the robot's pose before it is shown, and
// _changeToCarControlls swaps it for the car once the fold is over. Sound is called by name at 4
// seconds, about one second after the car appears for a robot with the 3 second delay.
void mycontroller::_changeToCar() {
    set_active(GamePlaySound, false);
    set_form(Form::Car);
    hideAll();
    invoke("Sound", 4);
    take_local_pose(_myanim, _myrobot);
    set_active(_myanim, true);
    set_param(_myanim, "toCar", true);
    start_sequence(_changeToCarControlls(), "_changeToCarControlls");
}

// Waits out the fold, lowers the flag that started it, then hands over from the model to the car.
engine::Sequence mycontroller::_changeToCarControlls() {
    co_await engine::seconds(robot() == kInstantRobot ? kInstant : kToCarDelay);
    set_param(_myanim, "toCar", false);
    set_active(_mycar, true);
    set_all(_carControls, true);
    set_active(carObject, true);
    set_all(_carObjects, true);
    reveal_hud_bars();
    set_active(_myanim, false);
    if (_mycar && _myanim) {
        // The pose is read in local space, so the car lands on the model as long as their parents
        // share a frame. The car is set one unit higher: a model at y 0.2 puts it at 1.2.
        engine::Vec3 p = _myanim->transform().local_position();
        p.y += 1;
        _mycar->transform().set_local_position(p);
        _mycar->transform().set_local_rotation(_myanim->transform().local_rotation());
    }
}

// The way back from car or train. The train is replaced at once under a particle burst, while the
// car's place is taken by the unfolding model; in both cases unfold_robot brings in the robot and
// its controls later.
void mycontroller::_changeToRobot() {
    set_all(ObjectsToOff, true);
    set_active(GamePlaySound, true);
    // Tables of forms are read one past the robot's index, so robot 2 takes entry 3. Without an
    // entry _myanim keeps the model it had.
    if (const GO* m = entry(_anim, robot() + 1, "_anim")) _myanim = *m;
    set_form(Form::Robot);
    hideAll();
    set_active(sndBtnOn, false);
    set_active(sndBtnOff, false);
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->stop();
    if (left_form_ == Form::Train) {
        set_active(Train, false);
        form_pose::burst_at(TransformParticles, Train);
    } else {
        set_active(_myanim, true);
        stop_if_playing(_firing);
        take_local_pose(_myanim, _mycar);
        set_param(_myanim, "toRob", true);
    }
    reveal_hud_bars();
    start_sequence(_changeToRobotControlls(), "_changeToRobotControlls");
    write_int(*this, keys::kDisableAnim, 2);
}

// The form is the robot from the start of the switch; the train is told
// from the car by the form the switch left.
engine::Sequence mycontroller::_changeToRobotControlls() { return unfold_robot(left_form_ == Form::Train); }

// The flag is worked out when the sequence is created and kept by value, so another change of form
// during the wait cannot move it to the other branch.
engine::Sequence mycontroller::unfold_robot(bool from_train) {
    co_await engine::seconds(kInstant);
    if (from_train) {
        take_local_pose(_myrobot, Train);
        set_active(_myrobot, true);
    } else {
        // With the wait above, the unfolding takes 2.701 seconds, or 0.002 for robot 2.
        co_await engine::seconds(robot() == kInstantRobot ? kInstant : kToRobotDelay);
        set_param(_myanim, "toRob", false);
        set_active(_myanim, false);
        set_active(_myrobot, true);
        if (_myrobot && _myanim) _myrobot->transform().set_local_position(_myanim->transform().local_position());
    }
    // Controls come last in both branches, after the robot has been placed and shown.
    set_all(_robotControlls, true);
}

// Takes no pose: the robot appears wherever its transform already stands.
engine::Sequence mycontroller::_changeToRobotControlls2() {
    co_await engine::seconds(kInstant);
    set_active(_myrobot, true);
    set_all(_robotControlls, true);
}

// Swaps objects and controls at once, without the model, a delay, a new pose or a change of the
// recorded form.
void mycontroller::ActiveRobot() {
    set_active(_myrobot, true);
    set_active(_mycar, false);
    set_all(_carControls, false);
    set_all(_robotControlls, true);
}

void mycontroller::ActiveCar() {
    set_active(_myrobot, false);
    set_active(_mycar, false);
    set_all(_carControls, true);
    set_all(_robotControlls, false);
}

// start() calls this, so a level begins with touch steering. The mode is a static setting, not one
// kept per car.
void mycontroller::changetoUi() {
    set_active(_ui, true);
    set_active(_tilt, false);
    engine::CarSettings::steering_mode = engine::SteeringMode::Touch;
}

void mycontroller::changeToTilt() {
    set_active(_tilt, true);
    set_active(_ui, false);
    engine::CarSettings::steering_mode = engine::SteeringMode::Tilt;
}

// The button left on screen is the one for the opposite action, so the pair also shows whether the
// sound is on.
void mycontroller::_soundBtnOn() {
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->play();
    show_sound_button(sndBtnOn, false);
    show_sound_button(sndBtnOff, true);
}

void mycontroller::_soundBtnOff() {
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->stop();
    show_sound_button(sndBtnOn, true);
    show_sound_button(sndBtnOff, false);
}

// The target of the delayed invoke("Sound", ...) calls; the name must stay in step with that
// string.
void mycontroller::Sound() { _soundBtnOff(); }

// The check keeps a repeated call from adding a second driver.
void mycontroller::_addDrv() {
    if (_mycar && !_mycar->get_component<engine::CarAIDriver>()) _mycar->add_component<engine::CarAIDriver>();
}

}  // namespace game
