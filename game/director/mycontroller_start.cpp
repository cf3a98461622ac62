// Level start: the start-up sequence, placement and initial form by mode,
// the briefing panels, dismissing the briefing and switching on the mode's
// spawners.
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/format.hpp"
#include "engine/ui/slider.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/progress.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

// Splits seconds into whole minutes and whole leftover seconds: 125.7 gives 2 and 5. The two
// fields are more than text, since myUpdate compares them with zero to find that time is up. A
// budget slightly below zero, such as -0.4, still truncates to a value equal to zero.
void mycontroller::write_clock(float t) {
    minutes = std::trunc(t / 60.0f);
    seconds = std::trunc(std::fmod(t, 60.0f));
    set_text(timeText, "Time: " + whole(minutes) + ":" + whole(seconds));
}

// Sets the level up in an order that matters: time and saved values first, then the robot, car and
// model for the chosen index, then briefing, placement and starting form. Play itself does not
// begin here; OnSkip does that when the briefing is dismissed.
void mycontroller::start() {
    set_game_started(false);
    engine::audio::set_global_volume(1);
    _lvlFailed = _failed;
    _enemyPar = _enemyPar1;
    set_text(currentDimond, std::to_string(read_int(*this, keys::kGems)));

    // A level without a budget starts from zero.
    float t = 0;
    if (const float* budget = entry(timeTotal, level(), "timeTotal")) t = *budget;
    write_clock(t);

    _rot = false;
    _bool = false;
    _btn = _change;
    // The failure popup, the pause and the statistics panel all set the scale to 0, and a level
    // must not inherit that.
    world().set_time_scale(1);
    // Kept apart because Times counts the table entry itself down.
    startingTime = t;

    // A stored 0 counts as not yet set and gets the starting value; other stored values are left
    // alone.
    if (read_int(*this, keys::kDisableAnim) == 0) write_int(*this, keys::kDisableAnim, 2);
    if (read_int(*this, keys::kDisAi) == 0) write_int(*this, keys::kDisAi, 1);
    const std::string total = engine::ui::format_float(read_float(*this, keys::kTotal));
    set_text(_total, total);
    set_text(name, total);

    changetoUi();

    _Gamestats = _stats;
    _levlUpSnd = _levelUpSnd;
    _levlUpSnd1 = _levelUpSnd1;
    _totl = _total;
    _nam = name;

    // The form tables are read one past the robot's index, so robot 0 uses entry 1. Where an entry
    // is missing, the member keeps what it already held.
    const int form = robot() + 1;
    if (const GO* r = entry(_robots, form, "_robots")) _myrobot = *r;
    if (const GO* c = entry(_cars, form, "_cars")) _mycar = *c;
    if (const GO* m = entry(_anim, form, "_anim")) _myanim = *m;

    // Modes needs the robot and car picked above because it places them, and it can change the
    // _car and _robot flags that ActivePlayer reads next. RhinoStatement comes first and, in later
    // open world levels, already runs OnSkip.
    RhinoStatement();
    Modes();
    ActivePlayer();

    set_active(sndBtnOff, true);
    _buildBlasting = buildblast;
    CarBlasting = carblast;
    _firing = fire;
    _lvlfailedSnd = _levelfailedSnd;
    set_active(ctscn, false);
    set_active(_startmission, false);
    set_active(pauseBtn, true);

    // Levels count from 0 inside and from 1 on screen.
    levelId = level() + 1;
    if (mode() == Mode::OpenWorld) {
        if (levelText && levelText->game_object().transform().parent())
            levelText->game_object().transform().parent()->game_object().set_active(false);
    } else {
        set_text(levelText, "Level: " + std::to_string(levelId));
    }

    call_registered("AdsManager", "Instance", "ShowBanner");
}

// Picks one of two point sets and places car and robot from it. The two points are drawn
// separately, so the forms can stand apart, and rotation is not touched. With force_first_set the
// value of spawningID is ignored and carPos is used.
void mycontroller::place_by_set(bool force_first_set) {
    const Positions& set = (!force_first_set && spawningID == 1) ? carPos2 : carPos;
    // An empty set must stop here: there would be no valid index to draw.
    if (set.empty()) {
        report_missing(force_first_set || spawningID == 0 ? "carPos" : "carPos2", 0);
        return;
    }
    auto& rnd = world().random();
    const auto& car_point = set[static_cast<std::size_t>(rnd.index(static_cast<int>(set.size())))];
    const auto& robot_point = set[static_cast<std::size_t>(rnd.index(static_cast<int>(set.size())))];
    if (_mycar && car_point) _mycar->transform().set_position(car_point->position());
    if (_myrobot && robot_point) _myrobot->transform().set_position(robot_point->position());
}

// Puts car and robot on the same point with the same rotation, in contrast to the random sets.
// Both a missing entry and an entry with nothing assigned leave them where they are.
void mycontroller::place_at_level_point() {
    const Pos* p = entry(Points, level(), "Points");
    if (!p || !*p) return;
    for (const GO* form : {&_mycar, &_myrobot}) {
        if (!*form) continue;
        (*form)->transform().set_position((*p)->position());
        (*form)->transform().set_rotation((*p)->rotation());
    }
}

// The intact city with its ride-ins; city destruction sets these objects itself in Modes.
void mycontroller::standard_buildings() {
    set_active(BuildingsAll, true);
    set_active(BuildingForDestroy, false);
    set_active(rIDEiNS, true);
}

void mycontroller::Modes() {
    // Drawn once per level start and kept, so a later place_by_set(false) in SpawnACtivate uses
    // the same set even though it draws new points from it.
    spawningID = world().random().range_inclusive(0, 1);
    const Mode m = mode();
    const int k = level();
    // The level's entry changes the scene's request for the starting form,
    // before ActivePlayer takes it.
    if (m != Mode::CityDestruction) {
        // A 1 asks for the car but does not clear _robot, so a scene that already asks for the
        // robot still starts as the robot. A 0 asks for the robot alone. Other values, or no
        // entry, leave the scene's request as it was.
        if (const int* t = entry(transfID, k, "transfID")) {
            if (*t == 1) {
                _car = true;
            } else if (*t == 0) {
                _car = false;
                _robot = true;
            }
        }
    }
    auto started = [&] {
        engine::analytics().progression_event(engine::ProgressionStatus::Start,
                                              start_prefix(m) + std::to_string(k) + " Started");
    };
    switch (m) {
        case Mode::Challenge:
        case Mode::OpenWorld:
            // Neither has a clock; only the challenge shows its score.
            write_int(*this, keys::kFirstTimeLevel, 2);
            set_active(pointsObject, m == Mode::Challenge);
            // With the timer off Times is not called, so the emptied clock text is not written
            // again by the level check.
            timer = false;
            set_text(timeText, "");
            place_by_set(false);
            standard_buildings();
            started();
            break;
        case Mode::TimeLimit:
            started();
            write_int(*this, keys::kFirstTimeLevel, 2);
            set_active(timeObject, true);
            set_active(pointsObject, true);
            place_by_set(false);
            standard_buildings();
            break;
        case Mode::RhinoAttack:
            started();
            write_int(*this, keys::kFirstTimeLevel, 2);
            set_active(enemiesObject, true);
            set_active(pointsObject, false);
            set_active(enemies, false);
            // The opening placement is held to carPos here; SpawnACtivate places both forms again
            // after the briefing and may then use carPos2.
            place_by_set(true);
            standard_buildings();
            break;
        case Mode::CityDestruction: {
            set_active(RideIns, false);
            write_int(*this, keys::kFirstTimeLevel, 2);
            place_at_level_point();
            // Levels 2 and 7 swap the normal buildings for the destructible set and hide the
            // ride-ins.
            if (k == 2 || k == 7) {
                set_active(BuildingsAll, false);
                set_active(BuildingForDestroy, true);
                set_active(rIDEiNS, false);
            } else {
                set_active(BuildingsAll, true);
                set_active(BuildingForDestroy, false);
            }
            started();
            break;
        }
        default: break;
    }
}

// Makes the change directly, with no model or delay, for a level that opens as the car.
void mycontroller::car_form_on() {
    set_form(Form::Car);
    set_active(_mycar, true);
    set_all(_carObjects, true);
    set_active(carObject, true);
    set_active(_myrobot, false);
    set_all(_carControls, true);
    set_all(_robotControlls, false);
}

// Counterpart of car_form_on; ActivePlayer runs it second, so its settings stand when both forms
// were asked for.
void mycontroller::robot_form_on() {
    set_form(Form::Robot);
    set_active(_myrobot, true);
    set_active(_mycar, false);
    set_all(_robotControlls, true);
    set_all(_carControls, false);
    set_active(carObject, false);
}

// Turns off both other forms and their controls, then brings in the dragon where the robot stands.
// The robot has to be placed beforehand, because its local pose is the one copied; being inactive
// does not stop its transform from being read.
void mycontroller::dragon_start() {
    set_form(Form::CityDragon);
    set_active(_mycar, false);
    set_all(_robotControlls, false);
    set_all(_carControls, false);
    set_active(carObject, false);
    set_active(_myrobot, false);
    hideAll();
    set_all(ThingstoOfForDragon, false);
    if (_myrobot) {
        const engine::Transform& r = _myrobot->transform();
        // The particles are moved before they are switched on, so the burst does not show at their
        // old place.
        if (TransformParticles) {
            TransformParticles->transform().set_local_position(r.local_position());
            TransformParticles->set_active(true);
        }
        if (Dragon) {
            Dragon->transform().set_local_position(r.local_position());
            Dragon->transform().set_local_rotation(r.local_rotation());
        }
    }
    // reveal_hud_bars skips city destruction, so the dragon's own bar is switched on here.
    if (dragonSlider) {
        dragonSlider->game_object().set_active(true);
        if (auto* anim = animation_of(&dragonSlider->game_object())) anim->set_enabled(true);
    }
    set_active(DragonMain, true);
    set_active(Dragon, true);
}

// With neither flag set it returns and leaves the scene's objects as they are.
void mycontroller::ActivePlayer() {
    // The form flags ask for the form: read both before the first switch
    // rewrites them.
    const bool car = _car;
    const bool robot = _robot;
    if (!car && !robot) return;
    if (mode() == Mode::CityDestruction) {
        // Either flag starts the level as the dragon at the level's point
        // (a car start's own dragon start would be redone here in full).
        write_int(*this, keys::kFirstTimeLevel, 2);
        // Must come before dragon_start, which copies the robot's pose to the dragon.
        place_at_level_point();
        dragon_start();
        set_active(RobotBtnDragon, false);
        set_active(Dragon, true);
        return;
    }
    if (car) car_form_on();
    // Asked for both, the level starts as the robot.
    if (robot) robot_form_on();
}

// Shows the briefing that fits the mode and fills it from the level's entry; a missing entry
// leaves the text already in the panel. Modes without a case of their own share the rampage panel.
void mycontroller::RhinoStatement() {
    const int k = level();
    switch (mode()) {
        case Mode::CityDestruction:
            set_active(CityDistructionText, true);
            if (const std::string* s = entry(CityDistructionOBJ, k, "CityDistructionOBJ")) set_text(cityDistructionTEXT, *s);
            if (const int* target = entry(EnemiesAmount, k, "EnemiesAmount"))
                set_text(EnemyKilledText,
                         "Enemies killed : " + std::to_string(enemiesKilled) + " / " + std::to_string(*target));
            break;
        case Mode::OpenWorld:
            // The welcome belongs to level 0. Later open world levels have no briefing to dismiss,
            // so they go straight on to OnSkip.
            if (k != 0) {
                OnSkip();
                break;
            }
            set_active(OpenWorld, true);
            set_text(openWorldText,
                     "Welcome to the Davuz Avur Uriv. Explore this mysterious, futuristic town and earn coins "
                     "completing different missions. Good Luck Robot!");
            break;
        case Mode::RhinoAttack: {
            start_sequence(RhinoCommonText(), "RhinoCommonText");
            // Two lookups: the level gives a panel number, and that number selects the panel in
            // rhino. The cards need both the panel and the level.
            const int* panel = entry(rhinoId, k, "rhinoId");
            if (!panel) break;
            if (const GO* p = entry(rhino, *panel, "rhino")) set_active(*p, true);
            fill_rhino_cards(*panel, k);
            break;
        }
        default:
            set_active(rampage, true);
            if (const std::string* s = entry(rampageStatement, k, "rampageStatement")) set_text(rampageText, *s);
            break;
    }
}

// The text appears after 2 seconds and the skip button 1 second later, so the briefing cannot be
// dismissed with it during the first 3 seconds. An empty list of statements leaves the text as it
// is.
engine::Sequence mycontroller::RhinoCommonText() {
    co_await engine::seconds(2);
    set_active(rhinoStatementText, true);
    if (rhinoStatementText && !rhinoStatement.empty()) {
        const int pick = world().random().index(static_cast<int>(rhinoStatement.size()));
        if (auto* t = rhinoStatementText->get_component<engine::Text>())
            t->text = rhinoStatement[static_cast<std::size_t>(pick)];
    }
    co_await engine::seconds(1);
    set_active(skip, true);
}

// Undoes DeactivateAnimators and also sets any fade back to full. City destruction is left out, so
// changes of form there do not bring these bars back.
void mycontroller::reveal_hud_bars() {
    if (mode() == Mode::CityDestruction) return;
    for (const auto& bar : sliders) {
        if (!bar) continue;
        if (auto* fade = bar->get_component<engine::FadeGroup>()) fade->set_alpha(1);
        if (auto* anim = animation_of(bar.get())) anim->set_enabled(true);
    }
}

// Turns a briefing into play: closes the panel, starts what the mode needs, and sets the level
// check going. RhinoStatement calls it as well when there is no briefing to show.
void mycontroller::OnSkip() {
    const Mode m = mode();
    const int k = level();
    world().input().set_cursor_locked(false);
    engine::audio::set_global_volume(1);
    // Has to be cleared before the level check starts: a 1 left by an earlier win would make
    // LevelCompleted return without doing anything.
    write_int(*this, keys::kCompleted, 0);
    HandAnim();
    reveal_hud_bars();
    play(_click);
    switch (m) {
        case Mode::TimeLimit:
            // The countdown waits for this, so time spent reading the briefing is not taken from
            // the budget.
            timer = true;
            set_active(rampage, false);
            break;
        case Mode::CityDestruction: set_active(CityDistructionText, false); break;
        case Mode::RhinoAttack: set_all(rhino, false); break;
        case Mode::Challenge:
        case Mode::OpenWorld: set_active(rampage, false); break;
        default: break;
    }
    play(bg);
    if (m == Mode::CityDestruction) {
        if (WLDragon) {
            auto& tags = WLDragon->target_tags;
            // The two slots written below must exist; a longer list keeps its further tags.
            if (tags.size() < 2) tags.resize(2);
            tags[0] = "Enemy";
            tags[1] = "Vehicle";
        }
        // In city destruction the AI is requested for levels 1 and 8 and the rhino spawner for
        // level 4, while the other modes request the AI on every level.
        if (k == 8 || k == 1) createAI = true;
        if (k == 4) set_active(rhinoSpawner, true);
    } else {
        createAI = true;
    }
    set_active(OpenWorld, false);
    ActivateUnlockbuttons();
    SpawnACtivate();
    // The game counts as started 1.5 seconds after the briefing closes, through a call by name to
    // Started.
    invoke("Started", 1.5);
    // The level check runs from the moment play begins to the end of the
    // level (started here rather than at start-up, where its kill counter
    // text would overwrite the city-destruction briefing's).
    if (!update_running_) {
        // Nothing here clears the flag, so a second call to OnSkip does not start a second loop
        // that would count the clock down twice per frame.
        update_running_ = true;
        start_sequence(myUpdate(), "myUpdate");
    }
}

void mycontroller::Started() { set_game_started(true); }

// Switches on the spawners and counters for the mode once the briefing is gone. Challenge and time
// limit use rhinoSpawner, rhino attack uses spawnerObject, and each turns the other one off. Open
// world matches no case and gets no spawner here.
void mycontroller::SpawnACtivate() {
    const int k = level();
    // On levels 2, 5 and 8 MummySeason is on from 15 to 20 seconds after this call: 15 for the
    // wait here and 5 more in MummySeasonOn.
    auto mummy_check = [&] {
        if (k == 2 || k == 5 || k == 8) invoke("MummySeasonOn", 15);
    };
    switch (mode()) {
        case Mode::Challenge:
            set_active(rhinoSpawner, true);
            set_active(spawnerObject, false);
            mummy_check();
            break;
        case Mode::TimeLimit:
            mummy_check();
            write_int(*this, keys::kFirstTimeLevel, 2);
            set_active(rhinoSpawner, true);
            set_active(spawnerObject, false);
            set_active(timeObject, true);
            set_active(pointsObject, true);
            // Car and robot are placed a second time, so play may open at a different point from
            // the one chosen in Modes.
            place_by_set(false);
            break;
        case Mode::RhinoAttack:
            mummy_check();
            write_int(*this, keys::kFirstTimeLevel, 2);
            set_active(enemiesObject, true);
            set_active(pointsObject, false);
            set_active(rhinoSpawner, false);
            set_active(spawnerObject, true);
            set_active(enemies, false);
            place_by_set(false);
            break;
        // No placement here: this mode keeps the level's fixed point.
        case Mode::CityDestruction:
            set_active(enemiesObjectCityDist, true);
            set_active(pointsObject, false);
            set_active(LevelManager, true);
            break;
        default: break;
    }
}

// Arranges its own end, so a caller does not have to switch it off.
void mycontroller::MummySeasonOn() {
    set_active(MummySeason, true);
    invoke("MummySeasonOff", 5);
}

void mycontroller::MummySeasonOff() { set_active(MummySeason, false); }

// The panel closes by itself after 2.25 seconds.
void mycontroller::OnInfoPannel() {
    set_active(InfoPannel, true);
    start_sequence(InfoPannelOff(), "InfoPannelOff");
}

engine::Sequence mycontroller::InfoPannelOff() {
    co_await engine::seconds(2.25);
    set_active(InfoPannel, false);
}

// The text does not follow the stored count by itself; call this after the count has changed.
void mycontroller::showDimond() { set_text(currentDimond, std::to_string(read_int(*this, keys::kGems))); }

// Stops the animations of the bars without hiding them; reveal_hud_bars turns them on again.
void mycontroller::DeactivateAnimators() {
    for (const auto& bar : sliders)
        if (auto* anim = animation_of(bar.get())) anim->set_enabled(false);
}

// Plays the clips in turn, one second after each call. With three clips the order is 0, 1, 2 and
// then 0 again.
engine::Sequence mycontroller::PlayDeathVo() {
    co_await engine::seconds(1);
    if (EnemyDieVo.empty()) co_return;
    // The index is checked when used, not when advanced, so it may rest one past the end between
    // calls. The same test catches a negative starting value.
    if (EnemyDieVoNo < 0 || static_cast<std::size_t>(EnemyDieVoNo) >= EnemyDieVo.size()) EnemyDieVoNo = 0;
    play_once(EnemyDeathAud, EnemyDieVo[static_cast<std::size_t>(EnemyDieVoNo)]);
    EnemyDieVoNo += 1;
}

}  // namespace game
