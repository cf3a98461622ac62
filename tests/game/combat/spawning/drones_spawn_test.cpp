// The drone controller: one drone per template at its "FlyingSpawn" slot
// 1.3 s after start, a dead drone replaced in the same frame at its slot,
// and the drones woken when the controller comes back on.
#include <gtest/gtest.h>

#include <ostream>

#include "game/state/registered.hpp"
#include "tests/game/combat/spawning/spawner_test_support.hpp"

namespace {

using namespace spawntest;

// Plays the drone controller through its timed start, a drone's death, switching off and on, and
// missing slots or templates. Three slots hang under the player, and each template stamps its
// copies with the id equal to its own index, so the id of a death leads back to both template and
// slot. Copies are logged in order of appearance, and the tests hold that log against the
// controller's dronesList.
struct DroneWorld : SpawnWorld {
    Transform* slots = nullptr;
    DroneWorld() {
        player->transform().set_position({0, 30, 0});
        slots = &w.create_object("FlyingSpawn", &player->transform()).transform();
        const Vec3 at[3] = {{-30, 2, -30}, {0, 2, -30}, {30, 2, -30}};
        for (int i = 0; i < 3; ++i)
            w.create_object("Slot" + std::to_string(i), slots).transform().set_local_position(at[i]);
    }
    // A drone template whose copies carry the drone of kind `id`.
    AssetRef<Template> drone_kind(int id) {
        return kind("drone" + std::to_string(id), [id](GameObject& g) {
            auto* e = g.add_component<Enemy_Controller>();
            e->isDrone = true;
            e->id = id;
        });
    }
    DRONEScONTROLLER& controller(int templates = 3) {
        return spawner<DRONEScONTROLLER>("FlyingAi", [&](DRONEScONTROLLER& c) {
            for (int i = 0; i < templates; ++i) c.FlyingEnemies.push_back(drone_kind(i));
        });
    }
    // Read live from the transform under the player: when a test moves the player from {0, 30, 0}
    // to {5, 40, 5}, the expected place shifts by {5, 10, 5} too.
    [[nodiscard]] Vec3 slot(int i) const { return slots->child(i)->position(); }
};

TEST_F(DroneWorld, EnemyDronesAppearAtTheirSlots1point3SecondsAfterStart) {
    DRONEScONTROLLER& c = controller();
    EXPECT_EQ(DRONEScONTROLLER::DroneInstance.get(), nullptr) << "registered before its first frame, not when created";
    w.step(kFrame);
    const double started = w.time().now;
    EXPECT_EQ(DRONEScONTROLLER::DroneInstance.get(), &c);
    // 1.3 s is 78 frames. This runs 76 of them and expects nothing, then the drones may appear in
    // any of the next three, which leaves room for rounding of the timer.
    run_for(1.3 - 2 * kFrame);
    EXPECT_TRUE(spawns.empty());
    ASSERT_TRUE(run_until(3 * kFrame, [&] { return !spawns.empty(); }));
    ASSERT_EQ(spawns.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spawns[static_cast<std::size_t>(i)].kind, "drone" + std::to_string(i));
        EXPECT_NEAR(spawns[static_cast<std::size_t>(i)].at, started + 1.3, 1.5 * kFrame);
        EXPECT_LT(distance(spawns[static_cast<std::size_t>(i)].obj->transform().position(), slot(i)), 1e-4f);
        EXPECT_EQ(c.dronesList[static_cast<std::size_t>(i)].get(), spawns[static_cast<std::size_t>(i)].obj.get());
    }
}

struct Death {
    int id;
    bool replaced;
};
void PrintTo(const Death& d, std::ostream* os) { *os << "drone " << d.id; }
struct DroneDeathTable : DroneWorld, ::testing::WithParamInterface<Death> {};

TEST_P(DroneDeathTable, EnemyDroneIsReplacedInTheSameFrameAtItsSlot) {
    const Death& d = GetParam();
    DRONEScONTROLLER& c = controller();
    run_for(1.5);
    ASSERT_EQ(c.dronesList.size(), 3u);
    Enemy_Controller* victim = nullptr;
    // Ids 0 to 2 take a living drone from the list. Id 3 has neither template nor slot, so a stray
    // is built and listed by hand; its removal can then be seen although nothing replaces it.
    if (d.id < 3) {
        victim = c.dronesList[static_cast<std::size_t>(d.id)]->get_component<Enemy_Controller>();
    } else {
        GameObject& g = w.create_object("Stray");
        victim = g.add_component<Enemy_Controller>();
        victim->isDrone = true;
        victim->id = d.id;
        c.dronesList.emplace_back(&g);
    }
    GameObject* dead = &victim->game_object();
    // The slot as it is at the death; the player flies on.
    player->transform().set_position({5, 40, 5});
    const std::size_t before = spawns.size();

    // No frame is stepped between the damage and the checks, so the replacement has to appear
    // within this call.
    victim->Damage(1000);
    ASSERT_EQ(spawns.size(), before + (d.replaced ? 1 : 0));
    for (GameObject* o : game::registered_objects("DRONEScONTROLLER", "DroneInstance", "dronesList"))
        EXPECT_NE(o, dead) << "the dead drone left the list";
    if (!d.replaced) return;
    const Spawned& fresh = spawns.back();
    EXPECT_EQ(fresh.kind, "drone" + std::to_string(d.id));
    EXPECT_LT(distance(fresh.obj->transform().position(), slot(d.id)), 1e-4f);
    // The replacement joins at the end instead of taking the dead drone's index: after drone 0
    // dies the list holds 1, 2 and the new 0, so from then on an index is no longer an id.
    EXPECT_EQ(c.dronesList.back().get(), fresh.obj.get());
    EXPECT_EQ(c.dronesList.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Enemy, DroneDeathTable,
                         ::testing::Values(Death{0, true}, Death{1, true}, Death{2, true}, Death{3, false}));

TEST_F(DroneWorld, EnemyDronesWakeWithTheControllerWhichListensOnlyWhileOn) {
    DRONEScONTROLLER& c = controller();
    run_for(1.5);
    ASSERT_EQ(c.dronesList.size(), 3u);
    c.game_object().set_active(false);
    for (auto& d : c.dronesList) d->set_active(false);
    // Raised directly, with no drone dying, so only the controller's listening decides whether
    // something spawns.
    Enemy_Controller::DroneDeath.raise(1);
    EXPECT_EQ(spawns.size(), 3u) << "a controller switched off replaces nothing";

    c.game_object().set_active(true);
    for (auto& d : c.dronesList) EXPECT_TRUE(d->active_self());
    // A second off and on would leave two subscriptions if switching off failed to remove the
    // first; one death would then bring 5 spawns instead of 4.
    c.set_enabled(false);
    c.set_enabled(true);
    Enemy_Controller::DroneDeath.raise(1);
    EXPECT_EQ(spawns.size(), 4u) << "once per death, however often it was switched";
}

TEST_F(DroneWorld, EnemyDronesWithoutEnoughSlotsSayItOnceAndSpawnWhatFits) {
    w.destroy(slots->child(2)->game_object());
    w.step(kFrame);
    DRONEScONTROLLER& c = controller();
    run_for(1.5);
    EXPECT_EQ(spawns.size(), 2u);
    // Fails for the same slot as the start did, so the single log line below covers both attempts.
    c.Respawn(2);
    EXPECT_EQ(spawns.size(), 2u);
    EXPECT_EQ(log_count("DRONEScONTROLLER.FlyingSpawn has no child for slot 2"), 1);

    // A body without slots (the player changed form) spawns nothing.
    GameObject& car = w.create_object("Car");
    // Slot 0 and template 0 still exist, so the changed target alone is what stops this spawn.
    MiniMap::find(w)->target = &car;
    c.Respawn(0);
    EXPECT_EQ(spawns.size(), 2u);
    EXPECT_EQ(log_count("DRONEScONTROLLER.FlyingSpawn is not a child of the tracked player"), 1);

    // A slot without a template.
    MiniMap::find(w)->target = player;
    // Index 1 still has its slot but loses its template; two calls must log one line.
    c.FlyingEnemies.resize(1);
    c.Respawn(1);
    c.Respawn(1);
    EXPECT_EQ(spawns.size(), 2u);
    EXPECT_EQ(log_count("DRONEScONTROLLER.FlyingEnemies has no entry for index 1"), 1);
}

}  // namespace
