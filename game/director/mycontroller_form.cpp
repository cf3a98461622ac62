// The player's form: one table says, for every form, the flags the rest of
// the game reads, the objects that show it and the health bar its stars are
// read from. set_form writes the flags, hideAll hides every form's objects
// and StarsSetting rates the current form, all from that table.
#include <array>

#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/format.hpp"
#include "engine/ui/slider.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {

enum class Family { None, RobotLike, CarLike };

// A bar value above `mid` up to `top` gives three stars, above `low` up to
// `mid` two, below `low` one; `low` itself and anything above `top` keep the
// stars the scene set.
struct StarBands {
    SliderRef mycontroller::*bar;
    float low, mid, top;
};

constexpr StarBands kRobotStars{&mycontroller::robotSlider, 430, 680, 800};
constexpr StarBands kCarStars{&mycontroller::carSlider, 530, 860, mycontroller::kCarThreeStarTop};

struct FormRow {
    Form form;
    const char* name;
    Family family;  // `_robot` or `_car`
    bool dragon;    // `DRaGON`: the score label roars
    bool eagle;     // `EagleControl`: the score label calls
    bool train;     // `Traincheck`
    bool off_ground;  // `OffGroundEnemies`: flying or a dragon
    // The objects that show the form; hideAll hides every one of them.
    std::array<GO mycontroller::*, 4> bodies;
    GOs mycontroller::*body_list;
    const StarBands* stars;
};

using M = mycontroller;

// The city-destruction dragon keeps its flags as levels have always had
// them: robot-like, without the dragon's roar on score.
constexpr FormRow kForms[] = {
    {Form::None, "none", Family::None, false, false, false, false, {}, nullptr, nullptr},
    {Form::Robot, "robot", Family::RobotLike, false, false, false, false, {&M::_myrobot}, nullptr, &kRobotStars},
    {Form::Car, "car", Family::CarLike, false, false, false, false, {&M::_mycar}, nullptr, &kCarStars},
    {Form::Eagle, "eagle", Family::RobotLike, false, true, false, true, {&M::Eagle}, nullptr, &kRobotStars},
    {Form::Jet, "jet", Family::RobotLike, false, false, false, true, {&M::Jet}, nullptr, &kRobotStars},
    {Form::Helicopter, "helicopter", Family::RobotLike, false, false, false, true, {&M::Hali}, nullptr,
     &kRobotStars},
    {Form::Dragon, "dragon", Family::RobotLike, true, false, false, true, {&M::Dragon}, nullptr, &kRobotStars},
    {Form::RiddenDragon, "ridden dragon", Family::RobotLike, true, false, false, true,
     {&M::Dragon, &M::RobotModel}, nullptr, &kRobotStars},
    {Form::Train, "train", Family::CarLike, false, false, true, false, {&M::Train}, nullptr, &kCarStars},
    {Form::RideIn, "ride-in", Family::CarLike, false, false, false, false,
     {&M::CartCar, &M::BurgerCartCar, &M::WheelChairRide, &M::ToyotaRide}, &M::RideIUnCars, &kCarStars},
    {Form::CityDragon, "city dragon", Family::RobotLike, false, false, false, false, {&M::Dragon}, nullptr,
     &kRobotStars},
};

constexpr bool rows_in_enum_order() {
    for (std::size_t i = 0; i < std::size(kForms); ++i)
        if (static_cast<std::size_t>(kForms[i].form) != i) return false;
    return true;
}
static_assert(rows_in_enum_order(), "one row per form, in the order of the Form enum");
static_assert(std::size(kForms) == static_cast<std::size_t>(Form::CityDragon) + 1, "every form has its row");

const FormRow& row_of(Form form) {
    const auto i = static_cast<std::size_t>(form);
    return i < std::size(kForms) ? kForms[i] : kForms[0];
}

}  // namespace

const char* form_name(Form form) { return row_of(form).name; }

void mycontroller::set_form(Form form) {
    const FormRow& row = row_of(form);
    left_form_ = form_;
    form_ = row.form;
    _robot = row.family == Family::RobotLike;
    _car = row.family == Family::CarLike;
    // The scene may set `_Dragon`; every form the director switches to clears it.
    _Dragon = false;
    DRaGON = row.dragon;
    EagleControl = row.eagle;
    Traincheck = row.train;
    OffGroundEnemies = row.off_ground;
}

void mycontroller::hideAll() {
    for (const FormRow& row : kForms) {
        for (GO mycontroller::*body : row.bodies)
            if (body) set_active(this->*body, false);
        if (row.body_list) set_all(this->*row.body_list, false);
    }
    set_all(_carControls, false);
    set_all(_robotControlls, false);
    if (dragonSlider && animation_of(&dragonSlider->game_object())) dragonSlider->game_object().set_active(false);
}

void mycontroller::StarsSetting() {
    const StarBands* bands = row_of(form_).stars;
    if (!bands) return;  // no form: the scene's stars stay
    const SliderRef& bar = this->*bands->bar;
    if (!bar) return;
    const float v = bar->value();
    engine::log_info(engine::ui::format_float(v));
    int stars = 0;
    if (v > bands->mid && v <= bands->top)
        stars = 3;
    else if (v > bands->low && v <= bands->mid)
        stars = 2;
    else if (v < bands->low)
        stars = 1;
    if (stars == 0) return;
    if (bools.size() < 3) {
        report_missing("bools", stars - 1);
        return;
    }
    for (int i = 0; i < 3; ++i) bools[static_cast<std::size_t>(i)] = (i == stars - 1);
}

}  // namespace game
