#pragma once
// The gameplay director: the one behaviour that runs a level of "_gamePlay".
// It reads the selection carrier, places the player, briefs the mode, keeps
// the HUD, switches forms, raises the weapon events, counts score, kills and
// time, and decides completion and failure.
//
// Almost every field is a designer-set reference or table; the code only
// reads them. The source is split by topic: mycontroller_start.cpp (start-up
// and briefing), mycontroller_briefing.cpp (the rhino-attack cards),
// mycontroller_form.cpp (the form table: the current form and its flags,
// hiding every form, the star rating by form), mycontroller_forms.cpp (robot
// and car), mycontroller_train.cpp and mycontroller_ride_ins.cpp (the train,
// the small ride-in vehicles and the parked cars), mycontroller_weapons.cpp
// (buttons, powers, nitrous), mycontroller_progress.cpp (score, clock,
// outcome), mycontroller_flying.cpp (eagle, jet, helicopter),
// mycontroller_dragon.cpp (the dragon, its planet trip and the dragon ride) and
// mycontroller_reflect.cpp (registration).
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/assets.hpp"
#include "engine/sched/sequence.hpp"
#include "game/director/player_form.hpp"

namespace engine {
template <class T>
class TypeBuilder;
// Named here without their definitions, which is enough for the references below. A source that
// calls into one of these types includes its header itself, as the forms source does for Slider.
class Text;
class Image;
class Slider;
class WeaponLauncher;
class Crosshair;
}  // namespace engine

namespace game {

using GO = engine::Ref<engine::GameObject>;
using GOs = std::vector<engine::Ref<engine::GameObject>>;
using Pos = engine::Ref<engine::Transform>;
using Positions = std::vector<engine::Ref<engine::Transform>>;
using TextRef = engine::Ref<engine::Text>;
using SliderRef = engine::Ref<engine::Slider>;
using ImageRef = engine::Ref<engine::Image>;
using AudioRef = engine::Ref<engine::AudioSource>;
using Clip = engine::AssetRef<engine::AudioClip>;
using SpriteAsset = engine::AssetRef<engine::Sprite>;
using LauncherRef = engine::Ref<engine::WeaponLauncher>;

class mycontroller : public engine::Behaviour {
public:
    // ---- Registration and shared statics ----
    static engine::Ref<mycontroller> instance;
    // These events carry no arguments, so a listener decides for itself what to fire. They outlive
    // the objects of a scene: a listener has to remove itself when it is disabled, as CarPowers
    // does.
    static engine::StaticEvent<> ShootMissile, ShootFireBall, ShootShocker, ShootShocker1, ShootShocker2,
        ShootShocker3, CarMissile;
    // Mirrors filled at start-up, for behaviours that have no instance at hand.
    static GO _lvlFailed;
    // After a scene change these can still refer to objects of the old scene until they are filled
    // again. Test them before use.
    static AudioRef _lvlfailedSnd, _buildBlasting, CarBlasting, _firing, _levlUpSnd, _levlUpSnd1;
    static GO _enemyPar, _btn, _Gamestats;
    static TextRef _totl, _nam;
    static bool _bool, _rot, _levelUp;
    static std::string _name;
    static engine::Vec3 _iPos;
    static int a;

    // ---- Player forms and controls ----
    GOs _robots, _cars, _anim;
    // The two playable forms and the folding model shown between them. A switch to the car copies
    // the local pose from robot to model to car, and the way back starts from the car, so the
    // three need parents with matching transforms to stay in the same place.
    GO _myrobot, _mycar, _myanim;
    // hideAll() turns both control sets off, and the sequence turns one of them back on once the
    // new form is visible. The player therefore has neither set while the model folds.
    GOs _robotControlls, _carControls, _carObjects;
    GO carObject, _ui, _tilt, _change;
    GOs sliders;
    // hideAll() hides the dragon slider only if an animation is found on its object; without one
    // it stays as it was.
    SliderRef carSlider, robotSlider, dragonSlider;
    // GamePlaySound goes off on the way to the car and on again on the way to the robot. The two
    // sound buttons replace each other, and returning to the robot hides both. TransformParticles
    // is moved to the train's position when the robot steps out of it.
    GO GamePlaySound, snd, sndBtnOn, sndBtnOff, TransformParticles;
    AudioRef TransformationSound;
    // _changeToRobot() switches everything in ObjectsToOff on.
    GOs ObjectsToOff, ThingstoOfForDragon;
    GO Eagle, Jet, Hali;
    GOs EagleObjects, JetObjects, HaliObjects;
    SliderRef EagleSlider, EagleSlider2, JetSlider, JetSlider2, HaliSlider, HaliSlider2;
    GO DragonMain, Dragon, RobotBtnDragon, DraginFlyUpCutSean, DraginFlyDownCutSean;
    engine::AssetRef<engine::Material> skyboxPlanet, skyboxEarth;
    engine::Vec3 DragonPosOnStartOfPlannet;
    engine::Quat RotDragon;
    GO FlyingAi;
    // Its local pose is read after it has been hidden, to place the robot where the train stopped.
    GO Train;
    GOs Trains, Haliii, JET, DummyDragons;
    GO TrainRideIn, HaliRideIn, JetRideIn, DragonRideInBtn, OldRobotBtn, NewRobotBtn, RobotModel;
    GO CartRideInBtn, BurgerRideInBtn, WheelChairRideInBtn, ToyotaRideInBtn;
    GO CartCar, BurgerCartCar, WheelChairRide, ToyotaRide;
    GOs DummyCart, DummyBurgerCart, DummyWheelChair, DummyToyota;
    GO ChangeToRobotBtnNEwCart, ChangeToRobotBtnNEwBurgerCart, ChangeToRobotBtnNEwWheelChair,
        ChangeToRobotBtnNewToyota;
    GOs RideIUnCars, CarsButtons, DummyCarObject;
    GO ChangeToRobotBtnOld, ChangeToRobotBtnNEw;
    GO dROWNING, drowningfill;

    // ---- Spawning and level layout ----
    Positions carPos, carPos2, Points;
    std::vector<int> transfID;
    GO BuildingsAll, BuildingForDestroy, rIDEiNS, RideIns;
    GO rhinoSpawner, spawnerObject, enemiesObjectCityDist, LevelManager;
    GO enemies, enemiesObject, MummySeason;

    // ---- Briefing ----
    GO rampage;
    TextRef rampageText;
    std::vector<std::string> rampageStatement;
    GOs rhino;
    std::vector<int> rhinoId;
    // Indexed by a card's picture number. The one-card table uses pictures 0 to 4, so five slots
    // are needed.
    GOs rhinoOneImgs;
    TextRef rhinoText, enemyName;
    // One list for each card position, the first and the second card, both indexed by picture
    // number. Numbers go up to 5 in each position, so each list needs six slots.
    GOs rhinoTwoImgs, rhinoTwo2Img;
    // Indexed by card position, not by picture: entry 0 belongs to the first card and entry 1 to
    // the second.
    std::vector<TextRef> rhinoText2, enemyName2;
    // The three-card panel has a list per position as well. Picture 5 occurs in each position, so
    // each list needs six slots.
    GOs rhinoThree1, rhinoThree2, rhinoThree3;
    // Three entries each, in the order of the cards.
    std::vector<TextRef> rhinoText3, enemyName3;
    std::vector<std::string> rhinoStatement;
    GO rhinoStatementText, skip;
    GO CityDistructionText;
    TextRef cityDistructionTEXT;
    std::vector<std::string> CityDistructionOBJ;
    GO OpenWorld;
    TextRef openWorldText;
    std::vector<std::string> openWorldStatements;

    // ---- HUD and panels ----
    TextRef scoreText, levelText, timeText, EnemyKilledText, currentDimond, _total, name;
    std::vector<std::string> targetsNames;
    GO ScoreAnim, pointsObject, timeObject, miniMap, pauseBtn, _stats, _startmission, ctscn;
    GO _popup, _failed, pause, InfoPannel, dimpond_pickup_message, hand, missionCompleted;
    GO _enemyPar1;
    engine::Ref<engine::Crosshair> crosshair;

    // ---- Level tables and outcome ----
    std::vector<int> scores, EnemiesAmount, LevelReward, LevelDiamonds;
    std::vector<float> timeTotal;
    GOs victoryCutsean, ThingsToOff;
    GO KivCanvas, victoryTag, completePannelopenworld, fakeFire;
    std::vector<bool> bools;

    // ---- Audio ----
    AudioRef _click, bg, bgMusic, tick, _levelUpSnd, _levelUpSnd1, _levelfailedSnd, buildblast, carblast, fire;
    std::vector<Clip> EnemyDieVo;
    AudioRef EnemyDeathAud, HaliSound, JetSOund;
    Clip EagleSound, DragoinRoadSound, TrainHorn;

    // ---- Weapons and powers ----
    GOs realButtons, activeButtons;
    ImageRef powerImg;
    std::vector<SpriteAsset> powerSprites;
    GO newPowerPopus, powerPanel;
    TextRef powerText;
    GOs _nosPicker;
    GO _nos, _nosimg;
    std::vector<LauncherRef> WLGenaric;
    LauncherRef WLEagle1, WLJet1, WLJet2, WLHali1, WLHali2, WLDragon, WLDragon2;

    // ---- Open-world shops ----
    GO ShopPurchaseBtn, NotEnoughCoins, TriggeredPlayer;
    engine::Ref<engine::Animator> TriggeredShopCharAnim;
    AudioRef EatingSound;
    std::vector<Clip> EatingSoundClip;
    GOs ObjectsToEat, ObjectsToEat2, ObjectsToEat3, ObjectsToEat4, ObjectsToEat5, Burgers, Patient;
    std::string ShopName;
    GO HealthAdded, Fader, CongratulationPannel;
    float DelayTimer = 0.5f;

    // ---- Set by the scene, read by no operation ----
    Positions carPosNEw, carPosNEw2, enemyPos;
    GO _tcam, _cam, _carCam, playerDead, _plyr1, plyr2;
    GOs waypoints;
    float totalTime = 0;
    GO changeButton, realFire, LockedImageIndicator;
    ImageRef CongratulationPannelImage, enemyImg;
    SpriteAsset LockedImageSprite, TrainSprite, HeliSprite, JetSprite, GunSprite, TrainSprite1, HeliSprite1,
        JetSprite1, GunSprite1;
    TextRef LockedText, CongratulationText;
    GO BtnTrain, BtnHali, BtnJet, playerControl, carControl;
    std::vector<SpriteAsset> enemySprites;
    GOs fakeButtons;
    GO boost, ExtraDragon;

    // ---- Run-time state ----
    // The form flags. The scene's `_robot` and `_car` ask for the starting
    // form (both: the robot; neither: none), which `Modes` may change by the
    // level's `transfID` entry and `ActivePlayer` takes; from then on every
    // flag follows `form()` and only `set_form` writes them.
    bool _robot = false, _car = false, _Dragon = false;
    int score = 0, enemiesKilled = 0, levelId = 0;
    float startingTime = 0;
    bool timer = false;
    float minutes = 0, seconds = 0;
    int spawningID = 0;
    bool createAI = false, OffGroundEnemies = false;
    // Traincheck sends the return to robot form down the train's path. _changeToRobot() reads it
    // and leaves it set, because its sequence reads it again after a short wait and then clears
    // it.
    bool EagleControl = false, DRaGON = false, Traincheck = false;
    int EnemyDieVoNo = 0, carindex = 0, dummyCartNo = 0, dummyBurgerCartNo = 0, dummyWheelChairNo = 0,
        dummyToyotaNo = 0, dummyTrain = 0, DummyHali = 0, dummyJET = 0, dummyDRAGONNo = 0, dummyCarNo = 0;

    // ---- The player's form ----
    Form form() const { return form_; }
    // Makes `form` the current one and sets every form flag from its row.
    void set_form(Form form);

    // ---- Moments ----
    void awake() override;
    void start() override;

    // ---- Level start and briefing ----
    void RhinoStatement();
    engine::Sequence RhinoCommonText();
    void Modes();
    void ActivePlayer();
    void OnSkip();
    void SpawnACtivate();
    void Started();
    void MummySeasonOn();
    void MummySeasonOff();
    void OnInfoPannel();
    engine::Sequence InfoPannelOff();
    void showDimond();
    void DeactivateAnimators();
    engine::Sequence PlayDeathVo();

    // ---- Robot and car ----
    void hideAll();
    // Sets `_car` and `_robot` at once, although the car appears only after the delay. During the
    // fold the flags name the form to come, not the one on screen.
    void _changeToCar();
    void _changeToRobot();
    // The sequences wait between steps, so their result is handed to start_sequence() and whatever
    // they read may have changed since the call. A null test made before the wait does not hold
    // after it.
    engine::Sequence _changeToCarControlls();
    engine::Sequence _changeToRobotControlls();
    // Shows the robot and its controls where the robot last stood, with no folding model and no
    // copied pose.
    engine::Sequence _changeToRobotControlls2();
    // Swaps the forms and controls at once; `_robot` and `_car` are left for the caller to set.
    void ActiveRobot();
    void ActiveCar();
    // The visible control panel and the steering mode of the car kit change together, here and in
    // changeToTilt(). Changing one alone would show controls that do not steer.
    void changetoUi();
    void changeToTilt();
    void _soundBtnOn();
    void _soundBtnOff();
    // _changeToCar() calls this by its name in a string, so renaming the method means changing
    // that string too.
    void Sound();
    // Repeated calls are harmless: a car that already has the driver is left alone.
    void _addDrv();
    // The HUD bars fade in and animate (not in city destruction).
    void reveal_hud_bars();

    // ---- Train and ride-ins (mycontroller_train.cpp, mycontroller_ride_ins.cpp) ----
    void _changeToTrain();
    engine::Sequence _changeToTrainControlls();
    void OffTrainn();
    void _changeToCart();
    void _changeToBurgerCart();
    void _changeToWheelChair();
    void _changeToToyota();
    void _changeToRobotFromCart();
    void _changeToRobotFromBurgerCart();
    void _changeToRobotFromWheelChair();
    void _changeToRobotFromToyota();
    void _changeToRideInCar(int rideInIndex);
    engine::Sequence _changeToRideInCarControlls();
    void _changeToRobotfromRideIn();
    // ---- Flying forms and the dragon ----
    void ChangeToEagle();
    void changeToRobotfromEagle();
    void ChangeToJet();
    void changeToRobotfromJet();
    void ChangeToHali();
    void changeToRobotfromHali();
    void OffJET();
    void OffHali();
    void changeToDragon();
    void _changeToRobotFromDragon();
    // The dragon's LAND control: on its feet where it flies over ground; on
    // the planet trip (which has no ground) the trip ends as the return does.
    void LandDragon();
    engine::Sequence OnPlannet();
    engine::Sequence PlayBackRobot();
    void changeToDragonWithRobot();
    void _changeToRobotFromRobotDragon();

    // ---- Weapon buttons and powers ----
    void ShootMissileBtn();
    void ShootFireBallBtn();
    void ShootShockerBtn();
    void ShootShockerBtn1();
    void ShootShockerBtn2();
    void ShootShockerBtn3();
    void ShootCarBtn();
    engine::Sequence DeactiateButton(int id);
    void JumpFake();
    void MIssileFake();
    void TransformToCarFake();
    void CarMissileFake();
    void FireBallFake();
    void ShockerFake();
    void Powers();
    void EnablePowerUnlock();
    engine::Sequence OffPowerUp();
    void HandAnim();
    engine::Sequence ShowHand();
    void ActivateUnlockbuttons();
    void disableAllPicker();
    void _activeNos();
    void _deactivateNos();
    void _enableAllPicker();

    // ---- Progress and outcome ----
    void ScoreShow(int scorePoints);
    void EnemyKilled(int no);
    engine::Sequence myUpdate();
    void Times();
    void LevelCompleted();
    void LevelFailed();
    void StarsSetting();
    engine::Sequence DoCompleteOpenWorld();
    void _over();
    void _callOver();
    // Why a level was lost, for the failure panel to say.
    enum class LossCause { None, TimeUp, RobotDestroyed, CarDestroyed, EnemyReached };
    [[nodiscard]] LossCause loss_cause() const { return loss_cause_; }
    // Marks the level lost by `cause` unless it is won, and stops the clock:
    // the first outcome stands. Every way of showing the failure panel asks
    // here first; false means the level is won and no failure shows.
    bool lose(LossCause cause);
    void _pauseGame();
    void _gameStatsEnable();
    void _gameStatsDisable();
    void _callTotal();

    static void reflect(engine::TypeBuilder<mycontroller>& t);
    // The flying forms' and the dragon's operations (mycontroller_flying.cpp).
    static void reflect_flying(engine::TypeBuilder<mycontroller>& t);

    // The car's three stars: above 860 up to this bar value.
    static constexpr float kCarThreeStarTop = 1000;

private:
    Form form_ = Form::None;
    // The form the latest switch left: the return to the robot unfolds the
    // car's model but steps straight out of the train.
    Form left_form_ = Form::None;
    engine::Sequence unfold_robot(bool from_train);
    // The registrations of the train and the ride-ins, next to their code.
    static void reflect_ride_ins(engine::TypeBuilder<mycontroller>& t);
    // Which ride-in vehicle (a row of mycontroller_ride_ins.cpp's table).
    enum class RideInKind { Cart, BurgerCart, WheelChair, Toyota };
    void ride_in(RideInKind kind);
    void ride_out(RideInKind kind);
    // The robot stepping out of a ride-in: the form's flags, its sounds off.
    void step_out_to_robot();
    void ask_interstitial();

    // A designer table entry for `index`, or nullptr (said once per table).
    template <class T>
    const T* entry(const std::vector<T>& table, int index, const char* table_name);
    // Kept out of the template so that the logging code is compiled once, not for every element
    // type.
    void report_missing(const char* table_name, int index);
    // Table names already logged. The set belongs to this director, so a new one reports the same
    // gap again.
    std::unordered_set<std::string> reported_;

    void place_by_set(bool force_first_set);
    // The car and the robot at the city-destruction level's start point.
    void place_at_level_point();
    void standard_buildings();
    void car_form_on();
    void robot_form_on();
    void dragon_start();
    void show_power_popup(int sprite);
    void availability_notice(const char* text);
    void raise_with_cooldown(engine::StaticEvent<>& ev, int button);
    void clear_launcher_huds();
    void collect_and_hide_launchers();
    void deactivate_drones();
    void show_score_label(const std::string& text);
    void write_clock(float t);
    // Panels 0, 1 and 2 show one, two and three cards. Another panel number, or a level without a
    // row in that panel's table, changes nothing.
    void fill_rhino_cards(int panel, int level_index);

    // Flying forms (mycontroller_flying.cpp, mycontroller_dragon.cpp).
    struct Flyer;
    static const Flyer& flyer(Form form);
    void fly(Form form);
    void land_from(Form form);
    // Whether the flying enemies belong in this level (not in open-world
    // missions other than 6 and 7).
    bool flying_enemies_wanted() const;
    void flying_enemies_rule();
    void landing();
    void stop_extra_sounds();
    void restore_after_flight();
    void show_dragon_bars();
    void hide_dragon();
    // The dragon's flight ceiling goes up with it for the planet trip and
    // back down on the return.
    void lift_dragon_ceiling(float by);
    float dragon_ceiling_lift_ = 0;

    bool time_out_taken_ = false;
    bool update_running_ = false;
    // The level's outcome: the first of win and loss stands, so a car
    // destroyed after the win shows no failure on the victory screens.
    bool won_ = false, lost_ = false;
    LossCause loss_cause_ = LossCause::None;
};

// Defined in the header because several source files use it with element types of their own.
template <class T>
const T* mycontroller::entry(const std::vector<T>& table, int index, const char* table_name) {
    // The sign is tested first, so the cast never sees a negative number. For a table of 3,
    // indices 0 to 2 give a pointer, while -1 and 3 are reported and give null. The pointer leads
    // into the vector itself: use it at once, as adding to the table may move the entries.
    if (index >= 0 && static_cast<std::size_t>(index) < table.size()) return &table[static_cast<std::size_t>(index)];
    report_missing(table_name, index);
    return nullptr;
}

}  // namespace game
