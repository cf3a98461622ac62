// The two ground spawners: the opening wave by level a second after start,
// the replacement of the dead by kind five seconds later (of the latest
// death), where each stops, waking the enemies near the ground, and the
// rhino-attack completion.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>

#include "engine/kits/shooter/crosshair.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/text.hpp"
#include "game/state/keys.hpp"
#include "tests/game/combat/spawning/spawner_test_support.hpp"

namespace {

using namespace spawntest;

// ------------------------------------------------------------ the opening wave

TEST_F(SpawnWorld, EnemyRampageOpeningWaveSpawnsEachKindsCountForTheLevelAtASpawnPoint) {
    // The level indexes the count tables, here their middle entries, so a kind that spawns nine
    // copies has read the wrong column.
    carrier->ID = 1;
    RampageModeSpawner& s = rampage([](RampageModeSpawner& r) {
        // Level 1's counts differ from kind to kind; the other levels' would show.
        r.simpleRobotNo1 = {9, 1, 9};
        r.simpleRobotNo2 = {9, 2, 9};
        r.simpleRobotNo3 = {9, 3, 9};
        r.mechRobot1 = {9, 0, 9};
        r.mechRobot2 = {9, 1, 9};
        r.mechRobot3 = {9, 2, 9};
        r.dogNo = {9, 1, 9};
        r.crocodileNo = {9, 4, 9};
    });
    w.step(kFrame);
    const double started = w.time().now;
    // The wait is bracketed: two frames short of a second nothing may exist yet, and three frames
    // later, one frame past the second, the wave must be out.
    run_for(1 - 2 * kFrame);
    EXPECT_TRUE(spawns.empty()) << "the wave comes a second after start";
    run_for(3 * kFrame);
    ASSERT_FALSE(spawns.empty());
    EXPECT_NEAR(spawns.front().at, started + 1, 1.5 * kFrame);

    // The order is that of kRampageKinds and the values are the middle entries set above. The
    // fourth kind's 0 checks that a zero count yields no copy.
    const int expected[8] = {1, 2, 3, 0, 1, 2, 1, 4};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(spawned(SpawnWorld::kRampageKinds[k]), expected[k]) << SpawnWorld::kRampageKinds[k];
    // The loop below indexes both lists by i, so a difference in size has to end the test here.
    // Comparing entry by entry also shows that enemyList keeps the order of spawning.
    ASSERT_EQ(s.enemyList.size(), spawns.size());
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_EQ(s.enemyList[i].get(), spawns[i].obj.get());
        const Transform& e = spawns[i].obj->transform();
        const bool at_a = distance(e.position(), points[0]->position()) < 1e-4f;
        const bool at_b = distance(e.position(), points[1]->position()) < 1e-4f;
        ASSERT_TRUE(at_a || at_b) << "copy " << i << " is at no spawn point";
        // A copy takes its heading from the same point as its position: yaw 90 at points[0] and
        // 180 at points[1]. A copy that mixed the two points would fail here.
        EXPECT_NEAR(e.euler_angles().y, at_a ? 90 : 180, 1e-3);
    }
    // The test does not fix which point a copy gets, so the last copy's position tells which point
    // spawnPoint must still hold after the wave.
    EXPECT_EQ(s.spawnPoint.get(), distance(spawns.back().obj->transform().position(), points[0]->position()) < 1e-4f
                                      ? points[0].get()
                                      : points[1].get());
}

TEST_F(SpawnWorld, EnemyRhinoOpeningWaveSpawnsTheLevelsCountsInTemplateOrderAndCountsThem) {
    carrier->ID = 2;
    GameObject& cards = w.create_object("EnemiesObject");
    EnemySpawner& s = rhino([&](EnemySpawner& r) {
        r.mainFaceRhino = {5, 5, 1};
        r.rhinoRobot = {5, 5, 2};
        r.smartRobot = {5, 5, 0};
        r.mech3 = {5, 5, 3};
        r.dog = {5, 5, 1};
        r.crocodile = {5, 5, 2};
        // The total of 17 is kept unlike the nine copies of the wave, so the total and the count
        // of spawned enemies cannot be mistaken for one another.
        r.totalEnemy = {1, 2, 17};
        r.enemiesObject = &cards;
    });
    // This is read before the first step, so the total has to be in place by the time the spawner
    // has been set up, not when the wave comes.
    EXPECT_EQ(s.totalEnemies, 17);
    EXPECT_EQ(log_count("17"), 1) << "the level's total is written to the log";
    w.step(kFrame);
    EXPECT_FALSE(cards.active_self()) << "put away as the spawner starts";

    run_for(1 + kFrame);
    const int expected[6] = {1, 2, 0, 3, 1, 2};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(spawned(SpawnWorld::kRhinoKinds[k]), expected[k]) << SpawnWorld::kRhinoKinds[k];
    // Template order: every main rhino before any rhino robot, and so on.
    auto order = [](const std::string& k) {
        // The rank of a kind is its index in kRhinoKinds. A kind that is not in the table gets 6,
        // one past the last index.
        return std::find(std::begin(SpawnWorld::kRhinoKinds), std::end(SpawnWorld::kRhinoKinds), k) -
               std::begin(SpawnWorld::kRhinoKinds);
    };
    // Equal ranks are allowed because copies of one kind follow each other; only a step back to an
    // earlier kind fails.
    for (std::size_t i = 1; i < spawns.size(); ++i) EXPECT_LE(order(spawns[i - 1].kind), order(spawns[i].kind));
    // 1 + 2 + 0 + 3 + 1 + 2 = 9, so the counter holds the copies made and not the level's total of
    // 17.
    EXPECT_EQ(s.totalEnemiesSpawned, 9);
    EXPECT_EQ(s.enemyList.size(), 9u);
    EXPECT_NE(s.currentSpawnPoints.get(), nullptr);
}

// Which layout the director chose decides whether anything spawns at all.
struct Layout {
    int spawning_id;
    // When false, the global director pointer is cleared before the spawners are made, whatever
    // spawning_id says.
    bool director;
    bool spawns;
};
void PrintTo(const Layout& l, std::ostream* os) {
    *os << "spawningID " << l.spawning_id << (l.director ? "" : " without director");
}
struct LayoutTable : SpawnWorld, ::testing::WithParamInterface<Layout> {};

TEST_P(LayoutTable, EnemySpawnersSpawnOnlyForLayoutsZeroAndOneAtStartAndOnDeaths) {
    const Layout& l = GetParam();
    director->spawningID = l.spawning_id;
    // The pointer has to be cleared before the spawners exist, so that they meet no director at
    // start or at the death. The fixture's own director object stays alive and can still be
    // written to.
    if (!l.director) mycontroller::instance = nullptr;
    RampageModeSpawner& r = rampage([](RampageModeSpawner& s) { s.simpleRobotNo1 = {2, 0, 0}; });
    EnemySpawner& e = rhino([](EnemySpawner& s) { s.mech3 = {3, 0, 0}; });
    // Two seconds take the test well past the opening wave, so a zero below means that the wave
    // was withheld and not merely late.
    run_for(2);
    EXPECT_EQ(spawned("simpleRobot0"), l.spawns ? 2 : 0);
    EXPECT_EQ(spawned("rhino.mech3"), l.spawns ? 3 : 0);

    // Id 6 has a replacement in both spawners, a crocodile each, so one raise tests the two of
    // them.
    Enemy_Controller::enemyDeath.raise(6);
    run_for(6);
    EXPECT_EQ(spawned("crocodile"), l.spawns ? 1 : 0);
    EXPECT_EQ(spawned("rhino.crocodile"), l.spawns ? 1 : 0);
    // The id of the death is stored even where the layout forbids spawning: the gate stands before
    // the spawning, not before the listening.
    EXPECT_EQ(r.IDD, 6);
    EXPECT_EQ(e.IDD, 6);
}

// Ids 2 and -1 lie just outside the allowed pair on either side. The last row repeats the allowed
// id 0 without a director, so only the missing director can account for its zeros.
INSTANTIATE_TEST_SUITE_P(Enemy, LayoutTable,
                         ::testing::Values(Layout{0, true, true}, Layout{1, true, true}, Layout{2, true, false},
                                           Layout{-1, true, false}, Layout{0, false, false}));

TEST_F(SpawnWorld, EnemySpawnersSayAShortTableOnceAndSpawnWhatTheyCan) {
    carrier->ID = 2;
    RampageModeSpawner& r = rampage([](RampageModeSpawner& s) {
        s.simpleRobotNo1 = {1, 1};  // no entry for level 2
        // Valid entries stand beside the short ones, so a spawner that gave up at the first gap
        // would make no dogs.
        s.dogNo = {0, 0, 2};
        s.simpleRobotNo3 = {0, 0, 1};
        s.simpleRobot.resize(2);  // no third simple robot
    });
    EnemySpawner& e = rhino([](EnemySpawner& s) {
        s.crocodile = {0, 0, 1};
        s.enemyTemplates.resize(5);  // no crocodile template
        s.totalEnemy = {4};          // no total for level 2
    });
    run_for(1.1);
    // Both waves are run a second time by hand. The dogs double from 2 to 4, while each message
    // about a gap must still be in the log just once.
    r.Spawning();
    e.SpawningTwo();
    EXPECT_EQ(spawned("dog"), 4);
    // Four copies in all are the four dogs, so the missing entries and templates produced nothing
    // in their place.
    EXPECT_EQ(spawns.size(), 4u);
    EXPECT_EQ(log_count("RampageModeSpawner.simpleRobotNo1 has no entry for index 2"), 1);
    EXPECT_EQ(log_count("RampageModeSpawner.simpleRobot has no entry for index 2"), 1);
    EXPECT_EQ(log_count("EnemySpawner.enemyTemplates has no entry for index 5"), 1);
    EXPECT_EQ(log_count("EnemySpawner.totalEnemy has no entry for index 2"), 1);

    // Without the level's total a rhino level neither replaces nor completes.
    Enemy_Controller::enemyDeath.raise(9);
    // Id 9 is replaced by the rhino spawner alone, so a fifth copy could only come from the
    // spawner that lacks its total.
    run_for(6);
    EXPECT_EQ(spawns.size(), 4u);
    // A missing total must not be read as zero, since zero kills would then already meet it and
    // complete the level.
    EXPECT_EQ(store->get_int(game::keys::kCompleted), 0);
}

TEST_F(SpawnWorld, EnemySpawnersPlaceCopiesOnlyAtSpawnPointsThatStillExist) {
    RampageModeSpawner& r = rampage([](RampageModeSpawner& s) { s.dogNo = {6, 0, 0}; });
    // The point is destroyed after the spawner is set up but before its wave, so the choice has to
    // be made among the points alive at the time of spawning. Six dogs give a dead point several
    // chances to be picked.
    w.destroy(points[0]->game_object());
    run_for(1.1);
    ASSERT_EQ(spawned("dog"), 6);
    for (const auto& s : spawns) EXPECT_LT(distance(s.obj->transform().position(), Vec3{-10, 0, 5}), 1e-4f);

    // With no points left, two waves must make no copy, and the second must not repeat the
    // message.
    r.SpawnPoints.clear();
    r.Spawning();
    r.Spawning();
    EXPECT_EQ(spawned("dog"), 6);
    EXPECT_EQ(log_count("RampageModeSpawner.SpawnPoints has no spawn point"), 1);
}

// Soldiers of one spawn point: each copy whose point another soldier's body
// stands on is moved to a clear spot of the walkable mesh nearby, never into
// the wall beside the point; a point that is clear keeps its copy on it.
TEST_F(SpawnWorld, EnemyCopiesSpawnedOntoOneAnotherStandApartOnTheMesh) {
    GameObject& ground = w.create_object("Ground");
    auto* plane = ground.add_component<NavMeshSource>();
    plane->shape = "plane";
    plane->size = {60, 0, 60};
    // A wall right beside the point (x 11.5 to 15.5): no copy may stand in it.
    GameObject& wall = w.create_object("Wall");
    wall.transform().set_position({13.5f, 2, 0});
    auto* block = wall.add_component<NavMeshSource>();
    block->shape = "box";
    block->size = {4, 4, 20};
    // The wall is cut out of the walkable mesh, so a search for a clear spot on the mesh cannot
    // end inside it.
    block->walkable = false;
    auto soldier = [](GameObject& g) {
        auto* box = g.add_component<BoxCollider>();
        // The centre is half the height above the origin, which puts the bottom of the box at the
        // soldier's feet.
        box->center = {0, 1, 0};
        box->size = {0.8f, 2, 0.8f};
        g.add_component<NavAgent>()->radius = 0.5f;
        g.add_component<Enemy_Controller>();
    };
    RampageModeSpawner& r = rampage([&](RampageModeSpawner& s) {
        s.dog = kind("dog", soldier);
        s.dogNo = {8, 0, 0};
        // A single point forces all eight copies onto the same spot, so seven of them have to be
        // moved.
        s.SpawnPoints = {points[0]};
    });
    run_for(1.1);
    ASSERT_EQ(r.enemyList.size(), 8u);
    // (its agent sets it on the mesh's surface, a hair above the point)
    EXPECT_LT(distance(r.enemyList[0]->transform().position(), points[0]->position()), 0.01f)
        << "the first copy stands on its point";
    for (std::size_t i = 0; i < r.enemyList.size(); ++i) {
        const Vec3 p = r.enemyList[i]->transform().position();
        EXPECT_LT(distance(p, points[0]->position()), 8.0f) << "copy " << i << " strays from its point";
        // The box is 0.8 wide, so its centre must stay 0.4 short of the wall's face at 11.5, that
        // is below 11.1.
        EXPECT_LT(p.x, 11.5f - 0.4f) << "copy " << i << " stands in the wall";
        for (std::size_t j = 0; j < i; ++j) {
            const Vec3 q = r.enemyList[j]->transform().position();
            // Two agents of radius 0.5 touch at a distance of 1.0. Height is left out, so that
            // copies one above the other would not count as apart.
            EXPECT_GE(distance(Vec3{p.x, 0, p.z}, Vec3{q.x, 0, q.z}), 1.0f) << "copies " << j << " and " << i;
        }
    }
}

// ---------------------------------------------------------------- replacement

// The replacement table, for both spawners at once: one raise of the death
// event reaches both.
struct Replacement {
    int id;
    const char* rampage;  // nullptr: not replaced
    const char* rhino;
};
void PrintTo(const Replacement& r, std::ostream* os) { *os << "id " << r.id; }
struct ReplacementTable : SpawnWorld, ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplacementTable, EnemyDeathIsReplacedFiveSecondsLaterByTheKindOfItsId) {
    const Replacement& c = GetParam();
    // Neither spawner is given counts, so there is no opening wave and whatever appears later is a
    // replacement. The assertion after the run guards this.
    rampage();
    rhino();
    run_for(1.5);
    ASSERT_TRUE(spawns.empty());

    const double died = w.time().now;
    Enemy_Controller::enemyDeath.raise(c.id);
    run_for(5 - 2 * kFrame);
    EXPECT_TRUE(spawns.empty()) << "replaced before five seconds";
    run_for(3 * kFrame);
    // The lists are compared in order, so the rampage copy has to come before the rhino one. For
    // id 5 that is mechRobot2 and then rhino.mech3.
    std::vector<std::string> expected;
    if (c.rampage) expected.emplace_back(c.rampage);
    if (c.rhino) expected.emplace_back(c.rhino);
    std::vector<std::string> got;
    for (const auto& s : spawns) {
        got.push_back(s.kind);
        EXPECT_NEAR(s.at, died + 5, 1.5 * kFrame);
    }
    EXPECT_EQ(got, expected);
    // Ten more seconds cover two further waits, which would reveal a replacement that started
    // itself again.
    run_for(10);
    EXPECT_EQ(spawns.size(), expected.size()) << "one death, one replacement per spawner";
}

// Ids 1 and 2 share one rampage kind, and 5 to 7 are replaced by both spawners. Ids 11 and -1,
// beyond either end of the table, must be ignored and not fail.
INSTANTIATE_TEST_SUITE_P(
    Enemy, ReplacementTable,
    ::testing::Values(Replacement{0, "simpleRobot0", nullptr}, Replacement{1, "simpleRobot1", nullptr},
                      Replacement{2, "simpleRobot1", nullptr}, Replacement{3, "mechRobot0", nullptr},
                      Replacement{4, "mechRobot1", nullptr}, Replacement{5, "mechRobot2", "rhino.mech3"},
                      Replacement{6, "crocodile", "rhino.crocodile"}, Replacement{7, "dog", "rhino.dog"},
                      Replacement{8, nullptr, "rhino.rhinoRobot"}, Replacement{9, nullptr, "rhino.mainFaceRhino"},
                      Replacement{10, nullptr, "rhino.smartRobot"}, Replacement{11, nullptr, nullptr},
                      Replacement{-1, nullptr, nullptr}));

TEST_F(SpawnWorld, EnemyReplacementsTakeTheIdOfTheLatestDeathWhenTheirWaitEnds) {
    RampageModeSpawner& r = rampage();
    run_for(1.5);
    // The first wait runs from 0 to 5 s and the second from 2 to 7 s. Both end after id 3 has
    // overwritten id 1, so both make mechRobot0 and the kind of id 1 never appears.
    r.ReSwaping(1);
    run_for(2);
    r.ReSwaping(3);
    run_for(3 + kFrame);
    EXPECT_EQ(spawned("mechRobot0"), 1) << "the first wait ended after the second death";
    EXPECT_EQ(spawned("simpleRobot1"), 0);
    run_for(2);
    EXPECT_EQ(spawned("mechRobot0"), 2);
    EXPECT_EQ(r.enemyList.size(), 2u);
}

// Rampage replacements stop at the level's target score exactly, as it
// stands when the wait ends (the director holds a reached score there).
struct Target {
    int score;
    int target;
    bool replaced;
};
void PrintTo(const Target& t, std::ostream* os) { *os << "score " << t.score << " of " << t.target; }
struct TargetTable : SpawnWorld, ::testing::WithParamInterface<Target> {};

TEST_P(TargetTable, EnemyRampageReplacesUntilTheScoreEqualsTheTarget) {
    const Target& t = GetParam();
    carrier->ID = 1;
    // Only the middle entry belongs to level 1. Reading one of the 5000s instead would let the row
    // with score 100 of 100 replace its dead.
    director->scores = {5000, t.target, 5000};
    RampageModeSpawner& r = rampage();
    run_for(1.5);
    r.ReSwaping(7);
    run_for(1);
    // The score changes one second into the wait, so a spawner that judged it at the moment of
    // death would decide on the old value.
    director->score = t.score;
    run_for(4.1);
    EXPECT_EQ(spawned("dog"), t.replaced ? 1 : 0);
}

// The test is for equality and not for at least: 90 and 110 both replace against a target of 100,
// and only 100 itself stops.
INSTANTIATE_TEST_SUITE_P(Enemy, TargetTable,
                         ::testing::Values(Target{90, 100, true}, Target{100, 100, false},
                                           // Past the target (city destruction's scoring) still replaces.
                                           Target{110, 100, true}));

TEST_F(SpawnWorld, EnemyRhinoReplacesOnlyUntilTheLevelsTotalHasBeenSpawned) {
    carrier->ID = 1;
    EnemySpawner& s = rhino([](EnemySpawner& r) {
        r.dog = {0, 2, 0};
        r.totalEnemy = {9, 4, 9};
    });
    run_for(1.1);
    ASSERT_EQ(s.totalEnemiesSpawned, 2);
    // The wave has used two of the four allowed. Five waits end together, so the total has to be
    // checked for each of them: two dogs are made and three deaths go unanswered.
    for (int i = 0; i < 5; ++i) s.ReSwaping(7);
    run_for(5.1);
    EXPECT_EQ(spawned("rhino.dog"), 4);
    EXPECT_EQ(s.totalEnemiesSpawned, 4);
    // A death after the total has been reached goes unanswered too, not only those that were
    // waiting when it was reached.
    s.ReSwaping(7);
    run_for(5.1);
    EXPECT_EQ(spawned("rhino.dog"), 4);

    // An opening wave past the total never turns deaths into replacements.
    s.totalEnemiesSpawned = 6;
    // The count of 6 is already past the total of 4, so a check for equality, as the rampage
    // spawner makes against its target, would replace here.
    s.ReSwaping(7);
    run_for(5.1);
    EXPECT_EQ(spawned("rhino.dog"), 4);
}

// With both ground spawners active a soldier's death raises the event once
// per spawner, so each spawner hears it twice and starts two replacements;
// what it spawns still follows its own table and its own limits.
struct BothSpawners {
    // The name becomes part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    int mode;
    int id;
    // This is used as the level's total. With no opening wave the spawned count starts at 0, so
    // the two are the same number.
    int rhino_left;  // what the rhino spawner may still spawn
    int rampage_copies;
    // In a row with zero copies this names a kind that must not appear; the check on the overall
    // number rules out the other kinds.
    const char* rampage_kind;
    int rhino_copies;
    const char* rhino_kind;
};
void PrintTo(const BothSpawners& b, std::ostream* os) { *os << b.name; }
struct BothSpawnersTable : SpawnWorld, ::testing::WithParamInterface<BothSpawners> {};

TEST_P(BothSpawnersTable, EnemySoldierDeathWithBothSpawnersActive) {
    const BothSpawners& c = GetParam();
    carrier->modeID = c.mode;
    RampageModeSpawner& r = rampage();
    EnemySpawner& e = rhino([&](EnemySpawner& s) { s.totalEnemy = {c.rhino_left, 0, 0}; });
    GameObject& body = w.create_object("Soldier");
    auto* soldier = body.add_component<Enemy_Controller>();
    soldier->id = c.id;
    // Neither spawner made this soldier, so it is entered in both lists by hand before the world
    // runs.
    r.enemyList.emplace_back(&body);
    e.enemyList.emplace_back(&body);
    run_for(1.5);

    soldier->Damage(1000);
    run_for(5.1);
    EXPECT_EQ(spawned(c.rampage_kind), c.rampage_copies);
    EXPECT_EQ(spawned(c.rhino_kind), c.rhino_copies);
    EXPECT_EQ(static_cast<int>(spawns.size()), c.rampage_copies + c.rhino_copies) << "nothing else";
    // Only replacements are counted here, as there was no wave, so the counter must agree with the
    // rhino copies seen.
    EXPECT_EQ(e.totalEnemiesSpawned, c.rhino_copies);
    run_for(10);
    EXPECT_EQ(static_cast<int>(spawns.size()), c.rampage_copies + c.rhino_copies) << "no later replacements";
}

// The first three rows lower the rhino allowance from 5 to 1 to 0 against two replacements
// started, giving 2, 1 and 0 copies while the rampage side keeps its two. The others take ids
// known to one spawner or to neither.
INSTANTIATE_TEST_SUITE_P(
    Enemy, BothSpawnersTable,
    ::testing::Values(BothSpawners{"crocodile", 0, 6, 5, 2, "crocodile", 2, "rhino.crocodile"},
                      BothSpawners{"crocodile_rhino_total_nearly_spawned", 2, 6, 1, 2, "crocodile", 1,
                                   "rhino.crocodile"},
                      BothSpawners{"crocodile_rhino_total_spawned", 2, 6, 0, 2, "crocodile", 0, "rhino.crocodile"},
                      BothSpawners{"simple_robot_rampage_only", 0, 1, 5, 2, "simpleRobot1", 0, "rhino.crocodile"},
                      BothSpawners{"main_rhino_rhino_only", 2, 9, 5, 0, "simpleRobot1", 2, "rhino.mainFaceRhino"},
                      BothSpawners{"unknown_kind", 0, 12, 5, 0, "dog", 0, "rhino.dog"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnWorld, EnemySpawnersListenOnlyWhileEnabledAndOncePerEnable) {
    RampageModeSpawner& r = rampage();
    EnemySpawner& e = rhino();
    run_for(1.5);
    // The two ways of going quiet are both covered: one component is disabled, the other has its
    // whole object switched off.
    r.set_enabled(false);
    e.game_object().set_active(false);
    Enemy_Controller::enemyDeath.raise(7);
    run_for(5.1);
    EXPECT_TRUE(spawns.empty());

    r.set_enabled(true);
    e.game_object().set_active(true);
    // The extra switch off and on would leave a second subscription behind if disabling did not
    // remove the first, and one death would then give two dogs.
    r.set_enabled(false);
    r.set_enabled(true);
    Enemy_Controller::enemyDeath.raise(7);
    // The death raised while the spawners were off must not be made up for now, so one copy each
    // is the whole result.
    run_for(5.1);
    EXPECT_EQ(spawned("dog"), 1);
    EXPECT_EQ(spawned("rhino.dog"), 1);
}

// ---------------------------------------------------------------- waking

struct Wake {
    bool rhino;
    float player_height;
    bool woken;
};
void PrintTo(const Wake& k, std::ostream* os) { *os << (k.rhino ? "rhino" : "rampage") << " at " << k.player_height; }
struct WakeTable : SpawnWorld, ::testing::WithParamInterface<Wake> {};

TEST_P(WakeTable, EnemySpawnerWakesItsEnemiesWhileThePlayerIsLow) {
    const Wake& k = GetParam();
    // Layout 2 keeps both spawners from making a wave, so the lists hold just the two objects
    // added here.
    director->spawningID = 2;
    std::vector<Ref<GameObject>>* list = nullptr;
    if (k.rhino)
        list = &rhino().enemyList;
    else
        list = &rampage().enemyList;
    GameObject& far = w.create_object("Far");
    GameObject& gone = w.create_object("Gone");
    // The object to be destroyed is listed first, so the spawner has to get past a dead entry
    // before it reaches the living one.
    list->emplace_back(&gone);
    list->emplace_back(&far);
    w.destroy(gone);
    w.step(kFrame);
    // The object is put to sleep only after the first step, in which the spawner could already
    // have woken it with the player at its earlier height.
    far.set_active(false);
    player->transform().set_position({0, k.player_height, 0});
    w.step(kFrame);
    EXPECT_EQ(far.active_self(), k.woken);
    // The body the minimap tracks is the player, whichever form it is.
    GameObject& jet = w.create_object("Jet");
    jet.transform().set_position({0, 50, 0});
    // The player itself stays where it was, low enough in some rows. If the spawner measured the
    // player instead of the tracked body, those rows would wake the object again.
    MiniMap::find(w)->target = &jet;
    far.set_active(false);
    w.step(kFrame);
    EXPECT_FALSE(far.active_self());
}

// The limits are 5 for rampage and 10 for rhino, and both are exclusive. The row at -3 shows that
// there is no lower limit.
INSTANTIATE_TEST_SUITE_P(Enemy, WakeTable,
                         ::testing::Values(Wake{false, 4.9f, true}, Wake{false, 5, false}, Wake{true, 9.9f, true},
                                           Wake{true, 10, false}, Wake{true, -3, true}));

// ------------------------------------------------------------ rhino completion

struct Completion {
    int killed;
    int total;
    bool completes;
};
void PrintTo(const Completion& c, std::ostream* os) { *os << c.killed << " of " << c.total; }
struct CompletionTable : SpawnWorld, ::testing::WithParamInterface<Completion> {};

TEST_P(CompletionTable, EnemyRhinoLevelCompletesTwoSecondsAfterTheKillsReachTheTotal) {
    const Completion& c = GetParam();
    carrier->modeID = 2;
    carrier->gameStarted = true;
    GameObject& hud = w.create_object("Hud");
    auto* counter = hud.add_component<Text>();
    auto* aim = w.create_object("Crosshair").add_component<Crosshair>();
    // The director gets a real crosshair so that completion can be seen to switch it off.
    director->crosshair = aim;
    EnemySpawner& s = rhino([&](EnemySpawner& r) {
        r.totalEnemy = {c.total, 0, 0};
        r.enemies = counter;
    });
    run_for(1);
    EXPECT_EQ(counter->text, "Enemies: 0 / " + std::to_string(c.total));

    // The kills are written directly, without any deaths, so that the counter alone drives the
    // text and the completion.
    s.killedEnemies = c.killed;
    w.step(kFrame);
    EXPECT_EQ(counter->text, "Enemies: " + std::to_string(c.killed) + " / " + std::to_string(c.total));
    // The two seconds run from the step that first saw the kills. This stops two frames short, and
    // the next run ends one frame past.
    run_for(2 - 2 * kFrame);
    EXPECT_EQ(store->get_int(game::keys::kCompleted), 0) << "before two seconds";
    EXPECT_TRUE(carrier->gameStarted);
    run_for(3 * kFrame);
    EXPECT_EQ(store->get_int(game::keys::kCompleted), c.completes ? 1 : 0);
    EXPECT_EQ(carrier->gameStarted, !c.completes);
    EXPECT_EQ(aim->enabled(), !c.completes);
    // Three more seconds show that a row short of its total is not merely late, and that a
    // finished level stays finished.
    run_for(3);
    EXPECT_EQ(store->get_int(game::keys::kCompleted), c.completes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Enemy, CompletionTable,
                         ::testing::Values(Completion{3, 3, true}, Completion{2, 3, false},
                                           // Two kills in one frame step over the total.
                                           Completion{4, 3, true}));

}  // namespace
