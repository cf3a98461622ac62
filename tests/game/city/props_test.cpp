// The city's destructible props: how many hits each kind takes, what a break
// leaves behind and pays, that the points stop once the level's score
// target is met, and that saved hit counts carry a broken city across a
// restart of the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/kits/crowd/pedestrian.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/city/destroy_buildingss.hpp"
#include "game/city/destroy_civilians.hpp"
#include "game/city/destroy_container.hpp"
#include "game/city/destroy_object.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/city/item_anim.hpp"
#include "tests/engine/anim/anim_test_support.hpp"
#include "tests/game/city/city_test_support.hpp"

namespace {

using namespace citytest;

// Fixture shared by the prop tests. The coin counter is made in the constructor, so it exists
// before a building is wired to it. Buildings and blast buildings get it as `_coinVal`; containers
// and vehicles are given none, and the tests expect no coins from them.
struct Props : City {
    game::coinValue* coins = nullptr;
    Props() { coins = coin_counter(); }

    // Each prop kind on a parked object named `name`, its designer values
    // set, then enabled.
    game::_destroyObject* bank(const std::string& key, int total, const std::string& name = "Bank") {
        // The object stays parked while its fields are filled in, because enabling a prop already
        // acts on them: a container whose saved count has reached `total` breaks right then.
        // Setting `total` or the key after `set_active(true)` would be too late for that check.
        GameObject& g = parked(name);
        give_look(g);
        auto* p = g.add_component<game::_destroyObject>();
        p->_name = key;
        p->total = total;
        p->_coinVal = coins;
        g.set_active(true);
        return p;
    }
    // Takes no key: the tests find this prop's count in the settings under its object's name,
    // "Tower" by default.
    game::destroyBuildingss* tower(int total, const std::string& name = "Tower") {
        GameObject& g = parked(name);
        give_look(g);
        auto* p = g.add_component<game::destroyBuildingss>();
        p->total = total;
        p->_coinVal = coins;
        g.set_active(true);
        return p;
    }
    // `tag` decides where the count is saved. With "box" or "container" the object's name is the
    // key and `key` is ignored; with another tag such as "Untagged" the count goes under `key`.
    // Two containers that share a key also share their damage.
    game::destroyContainer* container(int total, const std::string& tag, const std::string& key,
                                      const std::string& name = "Box12") {
        GameObject& g = parked(name);
        give_look(g);
        auto* p = g.add_component<game::destroyContainer>();
        p->total = total;
        p->_tag = tag;
        p->_name = key;
        g.set_active(true);
        return p;
    }
    // Its count is kept in the component and not in the settings, so nothing carries over from one
    // car to the next. The body and collider are there for the break to switch off.
    game::destroyVehicle* car(int total, const std::string& name = "Taxi") {
        GameObject& g = parked(name);
        g.add_component<RigidBody>();
        g.add_component<BoxCollider>();
        auto* p = g.add_component<game::destroyVehicle>();
        p->total = total;
        g.set_active(true);
        return p;
    }
};

struct CityProps : Props, ::testing::Test {};

// ------------------------------------------------------------ hits to break

struct Kind {
    const char* name;
    std::function<Behaviour*(Props&)> make;
    int breaks_on;    // the hit that breaks a fresh prop
    const char* key;  // the settings key of its count; null: kept in memory
    int first_count;  // the count before the first hit
    int points, kills, coins;
};

// A hit on a prop whose count is below its total raises the count; a hit at the total breaks it. A
// building with total 3 starts at 0, so hits one to three give 1, 2, 3 and the fourth breaks it. A
// blast building with total 3 starts at 1, so two hits give 2 and 3 and the third breaks it.
TEST(PropHits, EachKindBreaksOnItsHitPaysOnceAndKeepsItsCountWhereTheGameSavesIt) {
    const Kind kinds[] = {
        {"building, 3 hits", [](Props& t) { return t.bank("Bank", 3); }, 4, "Bank", 0, 10, 0, 50},
        {"building, 1 hit", [](Props& t) { return t.bank("Bank", 1); }, 2, "Bank", 0, 10, 0, 50},
        {"blast building", [](Props& t) { return t.tower(3); }, 3, "Tower", 1, 0, 0, 50},
        {"box: its object's name is the key", [](Props& t) { return t.container(3, "box", "Unused"); }, 3, "Box12", 1,
         10, 0, 0},
        {"container: its object's name is the key", [](Props& t) { return t.container(2, "container", "Unused"); }, 2,
         "Box12", 1, 10, 0, 0},
        {"other prop: the designer's key", [](Props& t) { return t.container(2, "Untagged", "Crate7"); }, 2, "Crate7",
         1, 10, 0, 0},
        {"vehicle", [](Props& t) { return t.car(3); }, 4, nullptr, 0, 10, 1, 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // A new city for each row. Rows reuse the keys "Bank" and "Box12", and a count left by the
        // row before would change the hit that breaks the prop.
        Props t;
        Behaviour* prop = k.make(t);
        // Breaking a vehicle destroys its object, so this reference tells later whether `prop` may
        // still be used. Buildings and containers outlive the hit that breaks them.
        Ref<Behaviour> alive(prop);
        // Reads the count where the prop keeps it: in the settings under its key, or through the
        // type's field table for the vehicle, since `prop` is held as a plain `Behaviour`.
        auto count = [&] {
            if (k.key) return t.store->get_int(k.key);
            return static_cast<int>(prop->type()->field("counter")->get(*prop).as_int());
        };
        t.w().step(kFrame);
        // For the props that start at 1 this also shows that enabling them writes the 1 to the
        // settings before any hit has landed.
        EXPECT_EQ(count(), k.first_count);

        // The hits that must not break it. Each one has to be consumed, which clears `_yesHit`,
        // raise the count by exactly one and pay nothing.
        for (int n = 1; n < k.breaks_on; ++n) {
            hit(*prop);
            EXPECT_FALSE(field_bool(*prop, "_canthit")) << "broke on hit " << n;
            EXPECT_FALSE(field_bool(*prop, "_yesHit")) << "the hit was not taken";
            EXPECT_EQ(count(), k.first_count + n);
            EXPECT_EQ(t.director->score, 0);
        }
        hit(*prop);
        EXPECT_TRUE(field_bool(*prop, "_canthit")) << "still standing after hit " << k.breaks_on;
        EXPECT_EQ(t.director->score, k.points);
        EXPECT_EQ(t.director->enemiesKilled, k.kills);
        EXPECT_EQ(t.store->get_int("_coin"), k.coins) << "the coins are saved at once";

        // Nothing more comes of a broken prop, even from a hitter that
        // ignores `_canthit`.
        if (alive) {
            // Raises the hit flag and calls `_update` directly through the type's tables, which
            // works for any prop kind without knowing its class.
            prop->type()->field("_yesHit")->set(*prop, Value(true));
            prop->type()->op("_update")->call(*prop, Value());
            if (k.key) {
                // The breaking hit does not raise the count, and neither does this extra one. For
                // the blast building that is 1 + 3 - 1 = 3, its total.
                EXPECT_EQ(t.store->get_int(k.key), k.first_count + k.breaks_on - 1);
            }
        }
        // Six seconds outlast the delayed steps of a break, such as a container's removal after 5
        // s, so a late second payment would show up here.
        t.run_for(6);
        EXPECT_EQ(t.director->score, k.points);
        EXPECT_EQ(t.director->enemiesKilled, k.kills);
        EXPECT_EQ(t.store->get_int("_coin"), k.coins);
    }
}

TEST_F(CityProps, TheHitCountsOfBuildingsAndContainersSurviveARestartOfTheGame) {
    // Two different objects with the key "Bank" each take one hit, so the shared count goes 0, 1,
    // 2 although neither object was hit twice.
    hit(*bank("Bank", 3));
    hit(*bank("Bank", 3, "Bank (copy)"));  // a second prop on the same key adds to it
    // Total 2 with a start of 1: the first hit makes it 2 and the second breaks it, leaving 2 in
    // the settings. The shed below goes from 1 to 2 of 3 and stays standing.
    auto* box = container(2, "box", "");
    hit(*box);
    hit(*box);
    ASSERT_TRUE(box->_canthit);
    auto* shed = container(3, "box", "", "Shed");
    hit(*shed);
    EXPECT_EQ(store->get_int("Bank"), 2);
    EXPECT_EQ(store->get_int("Shed"), 2);

    // The saved settings carry over but the scene does not, so the coin counter is made again
    // before a building is wired to it.
    start_game();
    coins = coin_counter();
    // Starts from the saved 2: the next hit makes 3, the total, and the one after breaks it.
    // Without the saved count it would take four hits.
    auto* again = bank("Bank", 3);
    hit(*again);
    EXPECT_FALSE(again->_canthit);
    hit(*again);
    EXPECT_TRUE(again->_canthit) << "the two hits before the restart were forgotten";

    // The broken box is gone from the start; the damaged shed takes the
    // hits it had left.
    auto* box_again = container(2, "box", "");
    // Its saved 2 equals its total, so enabling it was enough to hide it, without a hit.
    EXPECT_FALSE(box_again->game_object().active_self());
    EXPECT_TRUE(box_again->_canthit);
    auto* shed_again = container(3, "box", "", "Shed");
    hit(*shed_again);
    EXPECT_FALSE(shed_again->_canthit);
    hit(*shed_again);
    EXPECT_TRUE(shed_again->_canthit);
}

TEST_F(CityProps, PropsSavedBrokenShowBrokenTheMomentTheyAreEnabled) {
    // A container whose count starts at its total: one of a single hit,
    // and one broken in an earlier game.
    auto* single = container(1, "box", "", "Barrel");
    EXPECT_FALSE(single->game_object().active_self());
    EXPECT_TRUE(single->_canthit);
    store->set_int("Crate7", 3);
    auto* saved = container(3, "Untagged", "Crate7", "Crate");
    EXPECT_FALSE(saved->game_object().active_self());

    // A blast building shows its damage, stays in the city, and is hit no more.
    store->set_int("Tower", 3);
    // Built by hand instead of with `tower()`, because that helper enables the object at once and
    // `child` has to be set before the saved damage is applied.
    GameObject& g = parked("Tower");
    give_look(g);
    GameObject& roof = w().create_object("Roof", &g.transform());
    auto* t = g.add_component<game::destroyBuildingss>();
    t->total = 3;
    t->child = &roof;
    t->_coinVal = coins;
    g.set_active(true);
    EXPECT_TRUE(t->_canthit);
    EXPECT_TRUE(looks_damaged(g));
    EXPECT_FALSE(t->enabled());
    EXPECT_FALSE(roof.active_self());
    EXPECT_TRUE(g.active_self());
    EXPECT_EQ(store->get_int("_coin"), 0) << "a building broken in an earlier game paid again";

    // A building saved at its total waits for the next call that breaks it,
    // a scene event's bare `_update()` as well as a hit; a bare call on an
    // intact building counts nothing.
    store->set_int("Bank", 3);
    // Unlike the container and the blast building, this kind does not break on enabling when its
    // saved count is at the total, so `_canthit` is still false here.
    auto* b = bank("Bank", 3);
    EXPECT_FALSE(b->_canthit);
    hit(*b);
    EXPECT_TRUE(b->_canthit);
    store->set_int("Vault", 3);
    auto* vault = bank("Vault", 3, "Vault");
    // No hit flag is set. At the total a bare `_update()` breaks the building; below it, as with
    // "Shop" at 0 of 3, the call changes nothing.
    vault->_update();
    EXPECT_TRUE(vault->_canthit);
    auto* fresh = bank("Shop", 3, "Shop");
    fresh->_update();
    EXPECT_EQ(store->get_int("Shop"), 0);
    EXPECT_FALSE(fresh->_canthit);
}

// ----------------------------------------------------------- the score target

struct Target {
    const char* name;
    // Index into the director's `scores`, which picks the target that applies.
    int level;
    // The score just before the prop breaks.
    int score;
    // Whether points and kills are expected. Coins are outside this rule and are checked for the
    // building in each case.
    bool paid;
};

// The score is compared with the target before the ten points are added. On level 1 with a target
// of 200, a score of 190 still pays and ends at 200, while a score of 200 stays there. On that
// level 50 pays too, though it is the target of level 0.
TEST(PropPoints, NoPointsOrKillsOnceTheLevelsScoreTargetIsMetButCoinsAlways) {
    const Target targets[] = {
        {"below the target", 1, 190, true},
        {"at the target", 1, 200, false},
        {"at another level's target", 1, 50, true},
        {"at the first level's target", 0, 50, false},
    };
    for (const Target& tg : targets) {
        for (const char* kind : {"vehicle", "building", "container"}) {
            SCOPED_TRACE(std::string(tg.name) + ", " + kind);
            Props t;
            t.director->scores = {50, 200};
            t.play_level(tg.level);
            t.director->score = tg.score;
            const std::string k = kind;
            std::vector<Ref<GameObject>> wrecks;
            if (k == "vehicle") {
                // A total of 0 breaks on the first hit, since the count of 0 is already there. The
                // wreck can be set after enabling because it is not needed until the break.
                auto* c = t.car(0);
                c->destroyedCar = City::recorded("Wreck", wrecks);
                EXPECT_TRUE(City::break_it(*c));
                EXPECT_EQ(wrecks.size(), 1u) << "the wreck is left whatever the score";
                EXPECT_EQ(t.director->enemiesKilled, tg.paid ? 1 : 0);
            } else if (k == "building") {
                EXPECT_TRUE(City::break_it(*t.bank("Bank", 0)));
                EXPECT_EQ(t.store->get_int("_coin"), 50);
            } else {
                // Total 2 and not 0: a container starts at 1 and would otherwise be broken before
                // the test could break it.
                EXPECT_TRUE(City::break_it(*t.container(2, "Untagged", "Crate")));
            }
            EXPECT_EQ(t.director->score, tg.score + (tg.paid ? 10 : 0));
        }
    }
}

// With no entry for the level there is no target to meet, so both props pay 10 points each. The
// missing entry is logged for the first and not repeated for the second.
TEST_F(CityProps, ALevelWithoutATargetPaysAndSaysSoOnce) {
    director->scores.clear();
    hit(*bank("Bank", 0));
    hit(*car(0));
    EXPECT_EQ(director->score, 20);
    EXPECT_EQ(director->enemiesKilled, 1);
    EXPECT_EQ(log_count("mycontroller.scores has no entry for index 0; props pay their points without a target"), 1);
}

TEST_F(CityProps, WithoutADirectorPropsStillBreakAndPayCoins) {
    mycontroller::instance = nullptr;
    auto* b = bank("Bank", 0);
    hit(*b);
    EXPECT_TRUE(b->_canthit);
    // The coins go through the building's own `_coinVal`, so they do not depend on the director.
    EXPECT_EQ(store->get_int("_coin"), 50);
    auto* c = car(0);
    // Taken before the hit, because the car's object is gone once it breaks and `c` can no longer
    // be asked.
    Ref<GameObject> obj(&c->game_object());
    hit(*c);
    EXPECT_FALSE(obj);
}

// ------------------------------------------------------------- what breaks

TEST_F(CityProps, ABuildingFallsApartLeavesRubbleAndPaysAtOnce) {
    GameObject& block = w().create_object("Block");
    // The parent stands away from the origin so that a blast placed in local coordinates would
    // miss: the building is at 105 in the world but at 5 under its parent.
    block.transform().set_position({100, 0, 0});
    GameObject& g = parked("Bank", &block.transform());
    g.transform().set_position({105, 0, 3});
    MeshRenderer* look = give_look(g);
    auto* collider = g.add_component<BoxCollider>();
    GameObject& sign = w().create_object("Sign", &g.transform());
    GameObject& debris = parked("Debris");
    debris.transform().set_position({105, 20, 3});
    auto* debris_look = debris.add_component<MeshRenderer>();
    // The debris look and its animation start switched off, so the checks after the break prove
    // that the break itself turns them on.
    debris_look->set_enabled(false);
    debris.add_component<game::ItemAnim>()->set_enabled(false);
    GameObject& rubble = parked("Rubble");
    Ref<GameObject> piece0(&w().create_object("Piece0", &rubble.transform()));
    Ref<GameObject> piece1(&w().create_object("Piece1", &rubble.transform()));
    std::vector<Ref<GameObject>> blasts;

    auto* p = g.add_component<game::_destroyObject>();
    p->_name = "Bank";
    p->total = 1;
    p->_otherObj = &debris;
    p->_concrete = &rubble;
    p->child = &sign;
    p->_explosion = recorded("Blast", blasts);
    p->_coinVal = coins;
    g.set_active(true);
    w().step(kFrame);

    hit(*p);
    EXPECT_FALSE(p->_canthit) << "the first hit only counts";
    // The first hit takes the count from 0 to the total of 1 and must leave the materials
    // untouched; the damaged look belongs to the break.
    EXPECT_EQ(look->shared_materials(), std::vector<AssetRef<Material>>{plain});
    hit(*p);
    EXPECT_TRUE(p->_canthit);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(looks_damaged(g));
    EXPECT_TRUE(debris.active_self());
    EXPECT_TRUE(debris_look->enabled());
    EXPECT_TRUE(debris.get_component<game::ItemAnim>()->enabled());
    EXPECT_FALSE(sign.active_self());
    ASSERT_EQ(blasts.size(), 1u);
    // The blast hangs under the building's parent and not under the building, yet stands at the
    // building's world position.
    EXPECT_EQ(blasts[0]->transform().parent(), &block.transform());
    EXPECT_TRUE(blasts[0]->active_in_hierarchy());
    EXPECT_LT(distance(blasts[0]->transform().position(), Vec3{105, 0, 3}), 1e-4f);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(director->score, 10);
    EXPECT_EQ(store->get_int("_coin"), 50);
    EXPECT_TRUE(build_blast->is_playing());

    // The rubble shows half a second after the break and its first piece
    // goes a second after that; the debris sinks away and is gone at 3 s.
    run_for(0.45);
    EXPECT_FALSE(rubble.active_self());
    run_for(0.1);
    EXPECT_TRUE(rubble.active_self());
    run_for(0.9);
    EXPECT_TRUE(piece0);
    ASSERT_TRUE(debris.active_self());
    // The debris sinks 120 units in 3 s, or 40 a second. After 1.45 s it has dropped 58, from 20
    // to -38. The tolerance of 1 unit covers 25 ms of fall, so the exact frame on which it started
    // does not matter.
    EXPECT_NEAR(debris.transform().position().y, 20 - 120 * (1.45 / 3), 1.0);
    EXPECT_NEAR(debris.transform().position().x, 105, 1e-4);
    // Now 1.55 s after the break, just past the 1.5 s at which the first piece goes. The second
    // piece must still be there, which shows they do not all vanish together.
    run_for(0.1);
    EXPECT_FALSE(piece0);
    EXPECT_TRUE(piece1);
    Ref<GameObject> falling(&debris);
    // Brings the clock to 2.95 s and the next run to 3.05 s, one on each side of the removal at 3
    // s.
    run_for(1.4);
    EXPECT_TRUE(falling);
    run_for(0.1);
    EXPECT_FALSE(falling);
}

TEST_F(CityProps, AContainerGoesAtItsOwnPaceAndLeavesItsDebrisWhereItStood) {
    struct Case {
        const char* name;
        bool effect;
        double life;
    };
    for (const Case& c : {Case{"an effect", true, 0.5}, Case{"a container", false, 5}}) {
        SCOPED_TRACE(c.name);
        GameObject& debris = parked("Scraps");
        // The case's name is part of the key. With a shared key the second container would find
        // the first one's saved 2, equal to its total, and be broken on enabling.
        auto* p = container(2, "Untagged", std::string("Crate-") + c.name, "Crate");
        // With `_particle` set the object goes after half a second and keeps its look; without it
        // the damaged look is shown for 5 s.
        p->_particle = c.effect;
        p->_otherObj = &debris;
        // Moved after it was enabled, so the debris check proves the position is read at the break
        // and not remembered from the start.
        p->transform().set_position({4, 0, 9});
        Ref<GameObject> obj(&p->game_object());
        hit(*p);
        hit(*p);
        ASSERT_TRUE(p->_canthit);
        EXPECT_EQ(looks_damaged(*obj), !c.effect);
        EXPECT_TRUE(debris.active_self());
        EXPECT_LT(distance(debris.transform().position(), Vec3{4, 0, 9}), 1e-4f);
        EXPECT_FALSE(p->enabled());
        EXPECT_TRUE(build_blast->is_playing());
        run_for(c.life - 0.05);
        EXPECT_TRUE(obj) << "gone early";
        run_for(0.1);
        EXPECT_FALSE(obj) << "still there after " << c.life << " s";
    }
}

TEST_F(CityProps, AVehicleLeavesItsWreckAndExplosionAndIsGone) {
    std::vector<Ref<GameObject>> wrecks, blasts;
    GameObject& g = parked("Taxi");
    g.transform().set_position({3, 0, -7});
    g.transform().set_euler_angles({0, 40, 0});
    auto* body = g.add_component<RigidBody>();
    auto* collider = g.add_component<BoxCollider>();
    GameObject& fuel = w().create_object("FuelTank", &g.transform());
    // The fuel tank sits off the car's centre and the car is turned by 40 degrees, so a blast
    // placed at the car, or at an unrotated offset, would miss it.
    fuel.transform().set_local_position({0, 1, -2});
    auto* p = g.add_component<game::destroyVehicle>();
    p->total = 2;
    p->counter = 5;  // whatever the scene says, a car starts unhit
    p->destroyedCar = recorded("Wreck", wrecks);
    p->_particleSystem = recorded("CarBlast", blasts);
    p->parPos = &fuel.transform();
    g.set_active(true);
    EXPECT_EQ(p->counter, 0);
    Ref<GameObject> obj(&g);
    // Saved now because the fuel tank is a child of the car and goes with it.
    const Vec3 fuel_at = fuel.transform().position();

    // Enabling reset the count to 0, so with total 2 these two hits give 1 and 2 and the third
    // breaks the car.
    hit(*p);
    hit(*p);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(wrecks.empty());
    hit(*p);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(body->use_gravity);
    EXPECT_TRUE(body->is_kinematic);
    EXPECT_FALSE(collider->enabled());
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_LT(distance(wrecks[0]->transform().position(), Vec3{3, 0, -7}), 1e-4f);
    EXPECT_NEAR(wrecks[0]->transform().euler_angles().y, 40, 1e-3);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_LT(distance(blasts[0]->transform().position(), fuel_at), 1e-4f);
    EXPECT_NEAR(blasts[0]->transform().euler_angles().y, 40, 1e-3);
    // No parent, so the removal of the car cannot take the blast along.
    EXPECT_EQ(blasts[0]->transform().parent(), nullptr);
    EXPECT_TRUE(car_blast->is_playing());
    EXPECT_FALSE(build_blast->is_playing());
    w().step(kFrame);
    EXPECT_TRUE(wrecks[0]) << "the wreck went with the car";
}

TEST_F(CityProps, PropsMissingTheirOptionalAndRequiredPartsStillBreak) {
    // Nothing set beyond the hit counts: no look, debris, rubble, counter,
    // effects or sounds.
    mycontroller::_buildBlasting = nullptr;
    mycontroller::CarBlasting = nullptr;
    std::vector<Behaviour*> props;
    {
        GameObject& g = parked("Bare1");
        auto* p = g.add_component<game::_destroyObject>();
        p->_name = "Bare1";
        g.set_active(true);
        props.push_back(p);
    }
    {
        GameObject& g = parked("Bare2");
        // A total of 2 leaves it intact on enabling, since its count starts at 1. The container
        // below needs the same.
        g.add_component<game::destroyBuildingss>()->total = 2;
        g.set_active(true);
        props.push_back(g.get_component<game::destroyBuildingss>());
    }
    {
        GameObject& g = parked("Bare3");
        g.add_component<game::destroyContainer>()->total = 2;
        g.set_active(true);
        props.push_back(g.get_component<game::destroyContainer>());
    }
    {
        GameObject& g = parked("Bare4");
        auto* v = g.add_component<game::destroyVehicle>();
        g.set_active(true);
        v->parPos = &w().create_object("Spot").transform();  // an explosion point without an explosion
        props.push_back(v);
    }
    for (Behaviour* p : props) {
        SCOPED_TRACE(p->game_object().name());
        EXPECT_TRUE(City::break_it(*p));
    }
    run_for(6);
    // Ten points each for the building, the container and the vehicle; the blast building pays
    // none. The single kill is the vehicle's.
    EXPECT_EQ(director->score, 30);
    EXPECT_EQ(director->enemiesKilled, 1);
    // Messages below the error level are accepted, but a missing part must not be reported as an
    // error.
    for (auto& l : w().log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(CityProps, LevelCompletedOnAPropPausesAndShowsTheDirectorsPanel) {
    struct Case {
        const char* name;
        std::function<void(Props&)> call;
        bool logs;
    };
    const Case cases[] = {
        {"building", [](Props& t) { t.bank("Bank", 3)->LevelCompleted(); }, false},
        {"container", [](Props& t) { t.container(3, "box", "")->LevelCompleted(); }, true},
        {"vehicle", [](Props& t) { t.car(3)->LevelCompleted(); }, true},
    };
    GameObject& panel = parked("MissionCompleted");
    director->missionCompleted = &panel;
    // The logged line is the level number followed by the key's name, so 7 gives "7LevelID".
    store->set_int("LevelID", 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the panel shown and the time scale at 0. Both are put back so
        // that each call has to do its own work.
        panel.set_active(false);
        w().set_time_scale(1);
        // The log keeps growing across the cases, so each one is judged by the lines it adds.
        const int before = log_count("7LevelID");
        c.call(*this);
        EXPECT_EQ(w().time().scale, 0);
        EXPECT_TRUE(panel.active_self());
        EXPECT_EQ(log_count("7LevelID") - before, c.logs ? 1 : 0);
    }
}

// --------------------------------------------------------------- civilians

TEST_F(CityProps, EveryHitOnACivilianPlaysItsDeathAgain) {
    GameObject& hud = w().create_object("DontHurtPanel");
    hud.set_tag("DontHurt");
    // Starts hidden. The civilian finds the tagged panel when it is enabled, and a hit shows this
    // child of it.
    GameObject& warning = w().create_object("Warning", &hud.transform());
    warning.set_active(false);
    GameObject& g = parked("Walker");
    // The controller needs no dying state: the test reads the `death` parameter, and the
    // civilian's later steps run on time and not on the animation.
    auto* anim = g.add_component<Animator>();
    anim->set_controller(AssetRef<AnimatorController>(animtest::parse<AnimatorController>(
        R"({"parameters": [{"name": "death", "type": "bool"}],
            "layers": [{"name": "Base", "default": "Walk", "states": [{"name": "Walk", "clip": {"length": 1, "loop": true}}]}]})")));
    auto* collider = g.add_component<BoxCollider>();
    auto* agent = g.add_component<NavAgent>();
    auto* walker = g.add_component<Pedestrian>();
    auto* p = g.add_component<game::destroyCivilians>();
    g.set_active(true);
    EXPECT_EQ(p->_txt, &hud);
    w().step(kFrame);

    p->_update();
    EXPECT_FALSE(anim->get_bool("death")) << "an update without a hit is no hit";
    hit(*p);
    EXPECT_TRUE(anim->get_bool("death"));
    EXPECT_TRUE(warning.active_self());
    EXPECT_FALSE(p->_yesHit);
    // A civilian never closes itself to hits here, which is what lets the second hit below land
    // while the first is still playing out.
    EXPECT_FALSE(p->_canthit);

    // The first hit's switch-off comes at 2 s. The second hit lands at 1.9 s, and at 2.1 s the
    // collider, agent and walker are off because of the first.
    run_for(1.9);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(walker->enabled());
    hit(*p);  // hit again while dying
    run_for(0.2);
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(walker->enabled());
    // The second hit's steps follow on their own clock.
    collider->set_enabled(true);
    // Runs from 2.1 s to 4.0 s. The second hit's own switch-off falls at 3.9 s and turns the
    // collider off again, so a second hit neither cancels nor replaces the first one's steps.
    run_for(1.9);
    EXPECT_FALSE(collider->enabled());

    run_for(5.95);  // 9.95 s after the first hit
    EXPECT_TRUE(g.active_self());
    // Passes 10 s after the first hit, when the object is hidden. The second hit does not postpone
    // this: its own 10 s would end at 11.9 s.
    run_for(0.1);
    EXPECT_FALSE(g.active_self());
    EXPECT_EQ(director->score, 0);
}

TEST_F(CityProps, ACivilianWithoutTheWarningPanelStillDies) {
    GameObject& g = parked("Walker");
    auto* p = g.add_component<game::destroyCivilians>();
    g.set_active(true);
    EXPECT_FALSE(p->_txt);
    hit(*p);
    // Without a panel the hit has no warning to show, but the timed steps must still run to the
    // end, 10 s after the hit.
    run_for(10.1);
    EXPECT_FALSE(g.active_self());
}

}  // namespace
