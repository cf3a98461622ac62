// RideInCollider: what a ride-in point offers when the robot walks into it,
// by mode, open-world mission and unlocks; that only the robot opens it;
// that several offers on one point all show; that walking out withdraws
// them, lights the highlight again and keeps the aircraft and train
// unlocked; and that a locked notice stays up for 2.25 s.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/settings_store.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/ride_in_collider.hpp"
#include "game/game_types.hpp"
#include "game/state/level_id.hpp"
#include "tests/game/stand_ins.hpp"

namespace {

using namespace engine;
using game::GO;
using game::mycontroller;
using game::RideInCollider;

// Timings in these tests are counted in steps of this length: the 2.25 s notice ends between the
// 112th step (2.24 s) and the 113th (2.26 s).
constexpr double kStep = 0.02;

// The offers a point can make, by the director's button each one shows.
enum Offer { Dragon, Cart, Train, Hali, Jet, Car, Burger, WheelChair, Toyota, kOffers };
// Indexed by Offer, so the order has to follow the enum. The strings name the button objects and
// label failed checks.
const char* const kOfferNames[] = {"dragon", "cart", "train", "hali", "jet", "car", "burger", "wheelchair", "toyota"};

// The store is declared before the world because the world keeps a raw pointer to it: members are
// destroyed in reverse order, so the store outlives its user.
struct Point : ::testing::Test {
    std::unique_ptr<SettingsStore> store = SettingsStore::open_in_memory();
    World w;
    mycontroller* d = nullptr;
    RideInCollider* point = nullptr;
    GameObject* highlight = nullptr;
    GameObject* robot = nullptr;
    GameObject* locked_burger = nullptr;
    GameObject* locked_chair = nullptr;

    Point() {
        game::register_game_types();
        game_test::register_stand_ins();
        w.set_store(store.get());
        GameObject& host = w.create_object("Director");
        host.set_active(false);  // only what the point calls runs
        d = host.add_component<mycontroller>();
        mycontroller::instance = d;
        // An ordinary car shows its own entry of CarsButtons.
        d->CarsButtons = {hidden("car0"), hidden("car1")};
        // Car is left out because button(Car) refers to CarsButtons[1], already filled above;
        // assigning here would replace "car1" with another object.
        for (int o = 0; o < kOffers; ++o)
            if (o != Car) button(static_cast<Offer>(o)) = hidden(kOfferNames[o]);

        GameObject& p = w.create_object("RideInPoint");
        auto* c = p.add_component<BoxCollider>();
        // The trigger is 4 wide and the walking body 1 wide, so x = 20 is well clear of it, and
        // walk_in and walk_out only need to move the body between there and x = 0.
        c->size = {4, 3, 4};
        c->is_trigger = true;
        point = p.add_component<RideInCollider>();
        highlight = &w.create_object("Highlight");
        point->EffectColl = highlight;
        locked_burger = hidden("LockedBurger").get();
        locked_chair = hidden("LockedWheelChair").get();
        point->LockedBurger = locked_burger;
        point->LockedWheelChair = locked_chair;
        // The numbers all differ, so a value copied from the wrong field shows up in a check.
        // CarNo has to stay 1, because button(Car) looks at that entry of CarsButtons.
        point->DummyDragonNo = 3;
        point->DummyBurgerCartNo = 4;
        point->dummyTrain = 5;
        point->CarNo = 1;
        point->dummyCarNo = 6;
    }
    // These statics point at objects in this fixture's world. The destructor body runs before the
    // members go, so they are cleared in time, and a test that never calls mode() or mission()
    // starts with null there.
    ~Point() override {
        mycontroller::instance = nullptr;
        game::LevelID::instance = nullptr;
        game_test::StandInMissionHandler::OpenWorldInstance = nullptr;
    }

    // Objects start inactive, so a button or notice found active later was switched on during the
    // test.
    GO hidden(const std::string& name) {
        GameObject& g = w.create_object(name);
        g.set_active(false);
        return &g;
    }
    // The director's button for an offer (an ordinary car's is CarsButtons[CarNo]).
    GO& button(Offer o) {
        // The order must match Offer. The whole table is built on each call, whichever offer is
        // asked for, so CarsButtons needs its two entries before the first call. Returning a
        // reference to the director's own field lets the constructor assign through it.
        GO* buttons[] = {&d->DragonRideInBtn, &d->CartRideInBtn,        &d->TrainRideIn,
                         &d->HaliRideIn,      &d->JetRideIn,            &d->CarsButtons[1],
                         &d->BurgerRideInBtn, &d->WheelChairRideInBtn, &d->ToyotaRideInBtn};
        return *buttons[o];
    }
    bool shown(Offer o) { return button(o)->active_self(); }
    void offer(Offer o) {
        // In Offer's order again. A call only sets its own flag, so repeated calls put several
        // offers on the same point.
        bool* flags[] = {&point->isDragon, &point->Iscart, &point->IsTrain, &point->IsHali, &point->IsJet,
                         &point->IsCar,    &point->IsBurgercart, &point->IsWheelChair, &point->isCoralla};
        *flags[o] = true;
    }
    // The object is inactive, and the mode is published through the static instance. The cases
    // below use 4 for the open world.
    void mode(int m) {
        GameObject& c = w.create_object("LevelID");
        c.set_active(false);
        auto* id = c.add_component<game::LevelID>();
        id->modeID = m;
        game::LevelID::instance = id;
    }
    void mission(int no) {
        GameObject& m = w.create_object("Missions");
        m.set_active(false);
        auto* h = m.add_component<game_test::StandInMissionHandler>();
        h->MissionNo = no;
        game_test::StandInMissionHandler::OpenWorldInstance = h;
    }
    // A body walking into the point: tagged "robo" it is the robot.
    void walk_in(const char* tag = "robo") {
        GameObject& r = w.create_object("Robot");
        r.set_tag(tag);
        r.transform().set_position({20, 1, 0});
        r.add_component<BoxCollider>()->size = {1, 2, 1};
        auto* rb = r.add_component<RigidBody>();
        rb->use_gravity = false;
        robot = &r;
        w.step(kStep);
        r.transform().set_position({0, 1, 0});
        w.step(kStep);
        w.step(kStep);  // entered, then stayed
    }
    // Needs an earlier walk_in, which sets robot; until then it is null.
    void walk_out() {
        robot->transform().set_position({20, 1, 0});
        w.step(kStep);
    }
};

struct OfferCase {
    const char* name;
    Offer offer;
    int mode;
    int mission;  // the open world's mission, -1 for no mission handler
    const char* unlock_key;  // written 1 before the approach, or nullptr
    bool offered;
    // A pointer to member, because the cases are built before any fixture exists: it names which
    // field to look at, and the test applies it to its own fixture.
    GameObject* Point::*notice;  // the locked notice shown instead, or nullptr
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct's bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

struct Offers : Point, ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offers, TheRobotIsOfferedTheRideOrToldItIsLocked) {
    const OfferCase& c = GetParam();
    // Mode, mission, unlock key and offer are all in place before walk_in, since the approach is
    // what decides the outcome. A mission of -1 leaves the handler null.
    mode(c.mode);
    if (c.mission >= 0) mission(c.mission);
    if (c.unlock_key) store->set_int(c.unlock_key, 1);
    offer(c.offer);
    walk_in();
    EXPECT_EQ(shown(c.offer), c.offered);
    EXPECT_FALSE(highlight->active_self()) << "the highlight goes out as the robot comes in";
    // Both notices are checked in each case. For BurgerCartLockedInAChallenge only locked_burger
    // may be up; with a null notice both must be down.
    for (GameObject* Point::*n : {&Point::locked_burger, &Point::locked_chair})
        EXPECT_EQ((this->*n)->active_self(), n == c.notice);
}

// The dragon cases pin the limit from both sides: mission 6 in mode 4 offers it, mission 7 does
// not, and mission 7 in mode 2 still does. The lambda turns each name into part of the test's
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, Offers,
    ::testing::Values(OfferCase{"DragonInAChallenge", Dragon, 0, -1, nullptr, true, nullptr},
                      OfferCase{"DragonInOpenWorldMission6", Dragon, 4, 6, nullptr, true, nullptr},
                      OfferCase{"NoDragonInOpenWorldMission7", Dragon, 4, 7, nullptr, false, nullptr},
                      OfferCase{"DragonInMission7OfAnotherMode", Dragon, 2, 7, nullptr, true, nullptr},
                      OfferCase{"BurgerCartLockedInAChallenge", Burger, 0, -1, nullptr, false, &Point::locked_burger},
                      OfferCase{"BurgerCartOnceUnlocked", Burger, 1, -1, "BurgerCar", true, nullptr},
                      OfferCase{"BurgerCartAlwaysInTheOpenWorld", Burger, 4, 3, nullptr, true, nullptr},
                      OfferCase{"WheelChairLockedEvenInTheOpenWorld", WheelChair, 4, 3, nullptr, false,
                                &Point::locked_chair},
                      OfferCase{"WheelChairOnceUnlocked", WheelChair, 0, -1, "WheelChair", true, nullptr},
                      OfferCase{"ToyotaAlways", Toyota, 2, -1, nullptr, true, nullptr},
                      OfferCase{"Cart", Cart, 0, -1, nullptr, true, nullptr},
                      OfferCase{"ParkedCarShowsItsOwnButton", Car, 0, -1, nullptr, true, nullptr},
                      OfferCase{"Train", Train, 3, -1, nullptr, true, nullptr},
                      OfferCase{"Helicopter", Hali, 0, -1, nullptr, true, nullptr},
                      OfferCase{"Jet", Jet, 4, 1, nullptr, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Point, ApproachingTellsTheDirectorWhichParkedVehicleItIs) {
    mode(0);
    // Three kinds on one point, so each number set in the constructor must reach its own field of
    // the director.
    for (Offer o : {Dragon, Train, Car}) offer(o);
    walk_in();
    EXPECT_EQ(d->dummyDRAGONNo, 3);
    EXPECT_EQ(d->dummyTrain, 5);
    EXPECT_EQ(d->dummyCarNo, 6);
    EXPECT_FALSE(d->CarsButtons[0]->active_self()) << "only the point's own entry of CarsButtons";
}

TEST_F(Point, SeveralOffersShowTogetherAndAllGoOnWalkingOut) {
    mode(4);
    for (Offer o : {Cart, Jet, Toyota, Car}) offer(o);
    walk_in();
    for (Offer o : {Cart, Jet, Toyota, Car}) EXPECT_TRUE(shown(o)) << kOfferNames[o];
    EXPECT_EQ(store->get_int("JetUnlocked"), 1);
    EXPECT_EQ(store->get_int("toyota"), 1);
    // Set back to 0 so that the 1 read after walk_out has to be written again and cannot be left
    // over from the approach.
    store->set_int("JetUnlocked", 0);
    walk_out();
    for (Offer o : {Cart, Jet, Toyota, Car}) EXPECT_FALSE(shown(o)) << kOfferNames[o];
    EXPECT_TRUE(highlight->active_self());
    // Walking away unlocks the aircraft again: it stays unlocked whatever happened meanwhile.
    EXPECT_EQ(store->get_int("JetUnlocked"), 1);
}

TEST_F(Point, OnlyTheRobotOpensIt) {
    mode(4);
    for (Offer o : {Dragon, Cart, Train, Toyota}) offer(o);
    walk_in("Player");
    for (Offer o : {Dragon, Cart, Train, Toyota}) EXPECT_FALSE(shown(o)) << kOfferNames[o];
    EXPECT_TRUE(highlight->active_self());
    // A key never written reads as 0, so its spelling matters here: with any other spelling this
    // check would pass whatever the point did.
    EXPECT_EQ(store->get_int("TrainUnlocekd"), 0);
    EXPECT_EQ(store->get_int("toyota"), 0);
}

TEST_F(Point, ALockedNoticeStaysUpForTwoAndAQuarterSeconds) {
    mode(0);
    offer(WheelChair);
    walk_in();
    ASSERT_TRUE(locked_chair->active_self());
    // walk_in already ran one step after the entering one, so 109 more make 110 steps, or 2.2 s.
    for (int i = 0; i < 109; ++i) w.step(kStep);  // 2.2 s after the approach
    EXPECT_TRUE(locked_chair->active_self());
    // Four more make 114 steps, 2.28 s, just past the limit of 2.25 s.
    for (int i = 0; i < 4; ++i) w.step(kStep);
    EXPECT_FALSE(locked_chair->active_self());
}

TEST_F(Point, WithoutADirectorNothingHappens) {
    // Only the static pointer is cleared. The director object still lives, so its button can be
    // inspected through d.
    mycontroller::instance = nullptr;
    offer(Cart);
    walk_in();
    EXPECT_FALSE(d->CartRideInBtn->active_self());
    EXPECT_TRUE(highlight->active_self());
}

}  // namespace
