// The small ride-in vehicles (cart, burger cart, wheelchair, Toyota) and the
// parked ordinary cars. The robot gets into the parked copy it stands by:
// the copy goes, the drivable takes its place; getting out leaves the robot
// where the drivable stopped and the parked copy there too.
#include "engine/reflect/registry.hpp"
#include "game/director/form_pose.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;
using form_pose::take_local_pose;

namespace {

constexpr double kSoundOffDelay = 4;
constexpr double kRideInCarDelay = 0.01;
// A parked car stands this much below the car driven off it: the drivable's
// origin rides on its suspension, the parked copy's on the ground.
constexpr float kParkedCarDrop = -0.5f;

using M = mycontroller;

// One ride-in vehicle: its drivable object, its parked copies and the index
// of the one approached, its buttons, and how far above the parked copy the
// drivable is placed and the copy above the drivable on leaving. The
// offsets are the vehicles' own shapes: each model's origin sits where its
// controller or its parked pose wants it.
struct RideInRow {
    GO M::*drivable;
    GOs M::*parked;
    int M::*index;
    const char* parked_name;
    GO M::*ride_in_button;
    GO M::*return_button;
    float on_offset, off_offset;
};

constexpr RideInRow kRideIns[] = {
    {&M::CartCar, &M::DummyCart, &M::dummyCartNo, "DummyCart", &M::CartRideInBtn, &M::ChangeToRobotBtnNEwCart, 0,
     0},
    {&M::BurgerCartCar, &M::DummyBurgerCart, &M::dummyBurgerCartNo, "DummyBurgerCart", &M::BurgerRideInBtn,
     &M::ChangeToRobotBtnNEwBurgerCart, 0, 0.3f},
    {&M::WheelChairRide, &M::DummyWheelChair, &M::dummyWheelChairNo, "DummyWheelChair", &M::WheelChairRideInBtn,
     &M::ChangeToRobotBtnNEwWheelChair, 0, 0.1f},
    {&M::ToyotaRide, &M::DummyToyota, &M::dummyToyotaNo, "DummyToyota", &M::ToyotaRideInBtn,
     &M::ChangeToRobotBtnNewToyota, 0.5f, -0.65f},
};

}  // namespace

void mycontroller::ride_in(RideInKind kind) {
    const RideInRow& row = kRideIns[static_cast<int>(kind)];
    const GO& drivable = this->*row.drivable;
    set_form(Form::RideIn);
    hideAll();
    set_active(this->*row.ride_in_button, false);
    invoke("Sound", kSoundOffDelay);
    const GO* parked = entry(this->*row.parked, this->*row.index, row.parked_name);
    if (parked) take_local_pose(drivable, *parked, row.on_offset);
    set_active(_myrobot, false);
    if (parked) set_active(*parked, false);
    set_active(drivable, true);
    set_all(_carControls, true);
    set_active(carObject, true);
    set_all(_carObjects, true);
    set_active(ChangeToRobotBtnOld, false);
    set_active(this->*row.return_button, true);
    reveal_hud_bars();
    ask_interstitial();
}

void mycontroller::ride_out(RideInKind kind) {
    const RideInRow& row = kRideIns[static_cast<int>(kind)];
    const GO& drivable = this->*row.drivable;
    set_active(ChangeToRobotBtnOld, true);
    set_active(this->*row.return_button, false);
    step_out_to_robot();
    take_local_pose(_myrobot, drivable);
    const GO* parked = entry(this->*row.parked, this->*row.index, row.parked_name);
    if (parked) take_local_pose(*parked, drivable, row.off_offset);
    set_active(drivable, false);
    if (parked) set_active(*parked, true);
    set_active(_myrobot, true);
    reveal_hud_bars();
    set_all(_robotControlls, true);
    write_int(*this, keys::kDisableAnim, 2);
}

void mycontroller::step_out_to_robot() {
    set_form(Form::Robot);
    hideAll();
    set_active(sndBtnOn, false);
    set_active(sndBtnOff, false);
    if (snd)
        if (auto* a = snd->get_component<engine::AudioSource>()) a->stop();
}

void mycontroller::_changeToCart() { ride_in(RideInKind::Cart); }
void mycontroller::_changeToBurgerCart() { ride_in(RideInKind::BurgerCart); }
void mycontroller::_changeToWheelChair() { ride_in(RideInKind::WheelChair); }
void mycontroller::_changeToToyota() { ride_in(RideInKind::Toyota); }
void mycontroller::_changeToRobotFromCart() { ride_out(RideInKind::Cart); }
void mycontroller::_changeToRobotFromBurgerCart() { ride_out(RideInKind::BurgerCart); }
void mycontroller::_changeToRobotFromWheelChair() { ride_out(RideInKind::WheelChair); }
void mycontroller::_changeToRobotFromToyota() { ride_out(RideInKind::Toyota); }

void mycontroller::_changeToRideInCar(int rideInIndex) {
    set_all(CarsButtons, false);
    if (const GO* parked = entry(DummyCarObject, dummyCarNo, "DummyCarObject")) set_active(*parked, false);
    carindex = rideInIndex;
    set_form(Form::RideIn);
    hideAll();
    invoke("Sound", kSoundOffDelay);
    start_sequence(_changeToRideInCarControlls(), "_changeToRideInCarControlls");
    ask_interstitial();
}

engine::Sequence mycontroller::_changeToRideInCarControlls() {
    co_await engine::seconds(kRideInCarDelay);
    const GO* car = entry(RideIUnCars, carindex, "RideIUnCars");
    if (car) set_active(*car, true);
    set_all(_carControls, true);
    set_active(carObject, true);
    set_all(_carObjects, true);
    reveal_hud_bars();
    set_active(ChangeToRobotBtnOld, false);
    set_active(ChangeToRobotBtnNEw, true);
    const GO* parked = entry(DummyCarObject, dummyCarNo, "DummyCarObject");
    if (car && parked) take_local_pose(*car, *parked);
}

void mycontroller::_changeToRobotfromRideIn() {
    set_active(ChangeToRobotBtnOld, true);
    set_active(ChangeToRobotBtnNEw, false);
    step_out_to_robot();
    stop_if_playing(_firing);
    const GO* car = entry(RideIUnCars, carindex, "RideIUnCars");
    const GO* parked = entry(DummyCarObject, dummyCarNo, "DummyCarObject");
    if (car) take_local_pose(_myrobot, *car);
    if (car && parked) take_local_pose(*parked, *car, kParkedCarDrop);
    if (car) set_active(*car, false);
    if (parked) set_active(*parked, true);
    set_active(_myrobot, true);
    reveal_hud_bars();
    set_all(_robotControlls, true);
    write_int(*this, keys::kDisableAnim, 2);
}

void mycontroller::reflect_ride_ins(engine::TypeBuilder<mycontroller>& t) {
    t.op("_changeToTrain", &mycontroller::_changeToTrain);
    t.sequence("_changeToTrainControlls", &mycontroller::_changeToTrainControlls);
    t.op("OffTrainn", &mycontroller::OffTrainn);
    t.op("_changeToCart", &mycontroller::_changeToCart);
    t.op("_changeToBurgerCart", &mycontroller::_changeToBurgerCart);
    t.op("_changeToWheelChair", &mycontroller::_changeToWheelChair);
    t.op("_changeToToyota", &mycontroller::_changeToToyota);
    t.op("_changeToRobotFromCart", &mycontroller::_changeToRobotFromCart);
    t.op("_changeToRobotFromBurgerCart", &mycontroller::_changeToRobotFromBurgerCart);
    t.op("_changeToRobotFromWheelChair", &mycontroller::_changeToRobotFromWheelChair);
    t.op("_changeToRobotFromToyota", &mycontroller::_changeToRobotFromToyota);
    t.op("_changeToRideInCar", &mycontroller::_changeToRideInCar);
    t.sequence("_changeToRideInCarControlls", &mycontroller::_changeToRideInCarControlls);
    t.op("_changeToRobotfromRideIn", &mycontroller::_changeToRobotfromRideIn);
}

}  // namespace game
