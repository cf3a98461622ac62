// The death path: what a death pays and counts in each mode, which spawner
// hears of it, and how each kind of body leaves the level.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/fx/mesh.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/state/keys.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;

// These tests kill one enemy at a time, two in the spawner list test, and read the outcome from
// the director, the saved store, the spawner objects, the death events and the body itself. A Kind
// picks the support builder, and a table row carries both the settings for the enemy and its
// surroundings and the results expected after the kill. Spawners are registered and the enemy is
// configured first, then the world steps one frame, and only then does kill run. Checks on the
// body come straight after the kill, before the world runs on and destroys it.
enum class Kind { Soldier, Drone, DragonDrone, Passive };

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::Soldier: return "soldier";
        case Kind::Drone: return "drone";
        case Kind::DragonDrone: return "dragon_drone";
        case Kind::Passive: return "passive";
    }
    return "?";
}

// Turns a Kind into a live enemy for the tables. A dragon drone is an ordinary drone of id 1 with
// isDragon set afterwards, so its rows differ from the drone rows only through that flag.
struct EnemyKinds : EnemyWorld {
    Enemy_Controller& make(Kind k) {
        switch (k) {
            case Kind::Soldier: return soldier();
            case Kind::Drone: return drone(1);
            case Kind::DragonDrone: {
                Enemy_Controller& d = drone(1);
                d.isDragon = true;
                return d;
            }
            case Kind::Passive: return passive_target();
        }
        // Reached only by a value outside the enum, since the cases above all return.
        return soldier();
    }
};

// ---------------------------------------------------------------- the kill table

struct Kill {
    Kind kind;
    int mode;
    // The value itself is the switch: set_mission runs only for 0 and above, so -1 must stay
    // negative to mean that no handler is created.
    int mission;  // -1: no mission handler
    bool enemy_spawner;
    int score;    // of 25 points
    int kills;    // the director's EnemyKilled calls
    // One number serves two checks, so a row with a spawner requires the spawner's field and the
    // store to agree.
    int counted;  // EnemySpawner.killedEnemies, and the saved "KilledEnemies"
};
void PrintTo(const Kill& k, std::ostream* os) {
    *os << kind_name(k.kind) << " mode " << k.mode << " mission " << k.mission << (k.enemy_spawner ? " spawner" : "");
}

struct KillTable : EnemyKinds, ::testing::WithParamInterface<Kill> {};

// Plays one row: mode, mission and spawner are in place before the enemy is made, and the points
// are set before the kill that pays them.
TEST_P(KillTable, EachDeathPaysAndCountsByMode) {
    const Kill& k = GetParam();
    set_mode(k.mode);
    if (k.mission >= 0) set_mission(k.mission);
    if (k.enemy_spawner) add_registered(kEnemySpawner);
    Enemy_Controller& e = make(k.kind);
    e.points = 25;
    w.step(kFrame);

    kill(e);
    EXPECT_EQ(director->score, k.score);
    EXPECT_EQ(director->enemiesKilled, k.kills);
    // Checked with or without a spawner: the soldier row in mode 2 with no spawner still expects 1
    // in the store.
    EXPECT_EQ(store->get_int(game::keys::kKilledEnemies), k.counted);
    // The field can be read only when the row registered a spawner to hold it.
    if (k.enemy_spawner) {
        EXPECT_EQ(int_field(kEnemySpawner, "killedEnemies"), k.counted);
    }
}

// Must equal the points that the test gives the enemy, or the paying rows fail.
constexpr int P = 25;
// Kills add up from separate rules. The dragon drone in mode 4, mission 6 expects 2: one that it
// earns in mode 0 as well, and one that a plain drone earns on mission 6. Soldiers and drones
// split the missions: 4 counts a kill for a soldier and none for a drone, while 6 does the
// reverse.
INSTANTIATE_TEST_SUITE_P(
    Enemy, KillTable,
    ::testing::Values(
        // Soldiers: score outside rhino attack, where the spawner counts instead.
        Kill{Kind::Soldier, 0, -1, false, P, 0, 0}, Kill{Kind::Soldier, 1, -1, true, P, 0, 0},
        Kill{Kind::Soldier, 2, -1, true, 0, 0, 1}, Kill{Kind::Soldier, 2, -1, false, 0, 0, 1},
        Kill{Kind::Soldier, 3, -1, false, P, 1, 0}, Kill{Kind::Soldier, 4, 4, false, P, 1, 0},
        Kill{Kind::Soldier, 4, 9, false, P, 1, 0}, Kill{Kind::Soldier, 4, 6, false, P, 0, 0},
        Kill{Kind::Soldier, 4, -1, false, P, 0, 0},
        // Drones: score, and the rhino spawner's counter wherever one exists.
        Kill{Kind::Drone, 0, -1, false, P, 0, 0}, Kill{Kind::Drone, 0, -1, true, P, 0, 1},
        Kill{Kind::Drone, 2, -1, true, P, 0, 1}, Kill{Kind::Drone, 3, -1, false, P, 0, 0},
        Kill{Kind::Drone, 4, 6, false, P, 1, 0}, Kill{Kind::Drone, 4, 7, false, P, 1, 0},
        Kill{Kind::Drone, 4, 4, false, P, 0, 0},
        // A dragon drone counts a kill in every mode.
        Kill{Kind::DragonDrone, 0, -1, false, P, 1, 0}, Kill{Kind::DragonDrone, 4, 6, false, P, 2, 0},
        // Passive targets: score and a kill; twice on open-world missions 4 and 9.
        Kill{Kind::Passive, 0, -1, false, P, 1, 0}, Kill{Kind::Passive, 2, -1, true, P, 1, 0},
        Kill{Kind::Passive, 3, -1, false, P, 1, 0}, Kill{Kind::Passive, 4, 4, false, P, 2, 0},
        Kill{Kind::Passive, 4, 9, false, P, 2, 0}, Kill{Kind::Passive, 4, 7, false, P, 1, 0}));

// The mode at the moment of death picks the list, so the mode changes between the two kills while
// both spawners stay registered.
TEST_F(EnemyKinds, TheDeadSoldierLeavesTheListOfTheSpawnerOfItsMode) {
    Component& rhino = add_registered(kEnemySpawner);
    Component& rampage = add_registered(kRampageSpawner);
    Enemy_Controller& a = soldier({0, 0, 5}, "A");
    Enemy_Controller& b = soldier({0, 0, 6}, "B");
    // Both lists start with A and B, so a removal from the wrong list shows up as clearly as a
    // missing one.
    for (Component* host : {&rhino, &rampage})
        host->type()->field("enemyList")->set(
            *host, Value(Value::List{Value(static_cast<Object*>(&a.game_object())),
                                     Value(static_cast<Object*>(&b.game_object()))}));
    w.step(kFrame);

    set_mode(2);
    kill(a);
    EXPECT_EQ(game::registered_objects("EnemySpawner", "instance", "enemyList"),
              std::vector<GameObject*>{&b.game_object()});
    // Still 2: the death in mode 2 must leave the rampage list alone.
    EXPECT_EQ(game::registered_objects("RampageModeSpawner", "instance", "enemyList").size(), 2u);

    set_mode(0);
    kill(b);
    // A is dead by now but still listed here, because its own death touched only the other list.
    // B's death removes B and nothing else.
    EXPECT_EQ(game::registered_objects("RampageModeSpawner", "instance", "enemyList"),
              std::vector<GameObject*>{&a.game_object()});
}

// The list is filled with this one drone first, so an empty list after the kill means that its
// entry was taken out.
TEST_F(EnemyKinds, TheDeadDroneLeavesTheDroneList) {
    Component& drones = add_registered(kDroneController);
    Enemy_Controller& d = drone(0);
    list_enemy(drones, "dronesList", d.game_object());
    w.step(kFrame);
    kill(d);
    EXPECT_TRUE(game::registered_objects("DRONEScONTROLLER", "DroneInstance", "dronesList").empty());
}

// ------------------------------------------------------- the events by spawner

struct Presence {
    const char* name;
    Kind kind;
    int enemy_spawner;    // 0 absent, 1 inactive, 2 active
    int rampage_spawner;  // likewise
    bool drone_controller;
    // How often each event is raised by the one death, not a yes or no: two active spawners give
    // two enemy events.
    int enemy_deaths, drone_deaths;
};
void PrintTo(const Presence& p, std::ostream* os) { *os << p.name; }

struct EventTable : EnemyKinds, ::testing::WithParamInterface<Presence> {};

// The handlers record the id they receive, so comparing the vectors checks the number of events
// and their argument together. With enemy_deaths at 2 the expected vector is {2, 2}, and with 0 it
// is empty.
TEST_P(EventTable, TheDeathEventsAreRaisedOnlyWhileTheMatchingSpawnerIsThere) {
    const Presence& p = GetParam();
    // 0 registers nothing, 1 registers an inactive spawner and 2 an active one.
    if (p.enemy_spawner) add_registered(kEnemySpawner, p.enemy_spawner == 2);
    if (p.rampage_spawner) add_registered(kRampageSpawner, p.rampage_spawner == 2);
    if (p.drone_controller) add_registered(kDroneController);
    std::vector<int> enemy_ids, drone_ids;
    Enemy_Controller::enemyDeath.add(nullptr, [&](int i) { enemy_ids.push_back(i); });
    Enemy_Controller::DroneDeath.add(nullptr, [&](int i) { drone_ids.push_back(i); });
    Enemy_Controller& e = make(p.kind);
    // Given to each kind alike, because the expected vectors are built from the value 2.
    e.id = 2;
    w.step(kFrame);

    kill(e);
    EXPECT_EQ(enemy_ids, std::vector<int>(static_cast<std::size_t>(p.enemy_deaths), 2));
    EXPECT_EQ(drone_ids, std::vector<int>(static_cast<std::size_t>(p.drone_deaths), 2));
}

// The rows also cross the kinds: a soldier raises nothing for a drone controller, and a drone
// raises nothing for two active spawners.
INSTANTIATE_TEST_SUITE_P(
    Enemy, EventTable,
    ::testing::Values(Presence{"soldier_no_spawner", Kind::Soldier, 0, 0, true, 0, 0},
                      Presence{"soldier_rhino_spawner", Kind::Soldier, 2, 0, false, 1, 0},
                      Presence{"soldier_rampage_spawner", Kind::Soldier, 0, 2, false, 1, 0},
                      Presence{"soldier_both_spawners", Kind::Soldier, 2, 2, false, 2, 0},
                      Presence{"soldier_inactive_spawners", Kind::Soldier, 1, 1, false, 0, 0},
                      Presence{"soldier_one_inactive", Kind::Soldier, 1, 2, false, 1, 0},
                      Presence{"drone_controller", Kind::Drone, 2, 2, true, 0, 1},
                      Presence{"drone_no_controller", Kind::Drone, 2, 2, false, 0, 0},
                      Presence{"passive_target", Kind::Passive, 2, 2, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ removal by kind

struct Removal {
    const char* name;
    Kind kind;
    int id;
    bool building, gorilla, dragon1;
    double gone_after;  // seconds until the body is destroyed
    // Expected to show as the body's mesh renderer being switched off right after the kill.
    bool exploded;
    bool flash_body_rotation;  // else the flash keeps its template's rotation
    int death_voices;
};
void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }

struct RemovalTable : EnemyKinds, ::testing::WithParamInterface<Removal> {};

// Gives each kind the same parts, kills it, checks colliders, mesh, flash and voice at once, then
// brackets the moment when the body is destroyed.
TEST_P(RemovalTable, EachKindLeavesItsOwnWay) {
    const Removal& r = GetParam();
    Enemy_Controller& e = make(r.kind);
    e.id = r.id;
    e.bUILGING = r.building;
    e.isgorilla = r.gorilla;
    e.isDragon1 = r.dragon1;
    // The template is turned 45 degrees and the body 120, so the flash's angle tells which
    // rotation was used.
    e.flash = recorded_flash({0, 45, 0});
    // Turned, so a flash at the body's rotation shows.
    e.transform().set_euler_angles({0, 120, 0});
    // A mesh to break, a box collider on a child and a head zone.
    e.game_object().add_component<MeshFilter>()->set_primitive("box");
    e.game_object().add_component<MeshRenderer>();
    GameObject& hull = w.create_object("Hull", &e.transform());
    auto* box = hull.add_component<BoxCollider>();
    GameObject& head = w.create_object("Head", &e.transform());
    auto* head_zone = head.add_component<SphereCollider>();
    e.Head = &head;
    Animator* anim = e.get_component<Animator>();
    // A building needs an animator to receive "Down", so one is added if the builder gave it none.
    if (!anim && r.building) {
        anim = e.game_object().add_component<Animator>();
        anim->set_controller(soldier_controller());
    }
    w.step(kFrame);
    // Read after the step, because a drone flies during it and the flash belongs where the body is
    // at death.
    const Vec3 at = e.transform().position();

    // The Ref turns false once the object is destroyed, whereas the plain reference e must not be
    // used after that.
    Ref<GameObject> body(&e.game_object());
    kill(e);
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(!head_zone->enabled(), r.kind == Kind::Soldier) << "only a soldier's head zone goes off";
    const bool hidden = !e.game_object().get_component<MeshRenderer>()->enabled();
    EXPECT_EQ(hidden, r.exploded);
    if (r.building) {
        EXPECT_TRUE(anim->param("Down").as_bool());
    }
    ASSERT_EQ(spawned_flashes.size(), 1u);
    EXPECT_LT(distance(spawned_flashes[0]->transform().position(), at), 1e-4);
    EXPECT_NEAR(spawned_flashes[0]->transform().euler_angles().y, r.flash_body_rotation ? 120 : 45, 1e-2);
    EXPECT_EQ(log_count(w, "\"PlayDeathVo\""), r.death_voices);

    // The 0.001 s row has no room for a check beforehand. For 0.1 s the body is checked two frames
    // early, then again one frame past the time.
    if (r.gone_after > 0.01) {
        run_for(w, r.gone_after - 2 * kFrame);
        EXPECT_TRUE(body) << "still there just before";
    }
    run_for(w, 3 * kFrame);
    EXPECT_FALSE(body) << "gone after " << r.gone_after << " s";
}

// The main rhino differs from the plain soldier only in its id, 9, which stretches the delay from
// 0.1 s to 5 s.
INSTANTIATE_TEST_SUITE_P(
    Enemy, RemovalTable,
    ::testing::Values(Removal{"soldier", Kind::Soldier, 0, false, false, false, 0.1, true, true, 1},
                      Removal{"main_rhino", Kind::Soldier, 9, false, false, false, 5, true, true, 1},
                      Removal{"drone", Kind::Drone, 1, false, false, false, 0.1, true, false, 1},
                      Removal{"dragon_drone", Kind::DragonDrone, 1, false, false, false, 0.1, false, false, 2},
                      Removal{"building", Kind::Passive, 0, true, false, false, 4, false, false, 1},
                      Removal{"gorilla", Kind::Passive, 0, false, true, false, 0.1, false, false, 1},
                      Removal{"dragon_target", Kind::Passive, 0, false, false, true, 0.1, false, false, 1},
                      Removal{"passive_target", Kind::Passive, 0, false, false, false, 0.001, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyKinds, TheDeathSoundPlaysOnceOnTheEnemysOwnSource) {
    Enemy_Controller& e = passive_target();
    // Keeps the source from starting by itself, since the whole list of started clips is compared.
    e.game_object().add_component<AudioSource>()->play_on_awake = false;
    ToneDesc tone;
    tone.sample_rate = 8000;
    e.death_sound = AssetRef<AudioClip>(generate_clip("EnemyDie", tone));
    w.step(kFrame);
    kill(e);
    // A second lethal hit on the dead enemy must not start the clip again.
    e.Damage(1000);
    EXPECT_EQ(w.system<AudioSystem>().tracking().started(), std::vector<std::string>{"EnemyDie"});
}

}  // namespace
