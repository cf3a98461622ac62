// The drones: each flies to its slot beside the player and faces it; a drone
// in range fires both launchers once per salvo delay of its slot.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/kits/launcher/weapon_launcher.hpp"
#include "tests/game/combat/enemies/enemy_test_support.hpp"

namespace {

using namespace enemytest;

// Each slot row runs through two tests, one for the flight and one for the fire, and a single test
// covers a drone that stays out of range. The flight test measures speed from the change of
// position per frame, and the fire test notes the time whenever a launcher's shot count changes.
// Slot 3 is the odd one out: it neither flies nor fires, yet still turns to the player.
struct Slot {
    int id;
    Vec3 offset;
    bool flies;
    double salvo;  // seconds; 0: never fires
};
void PrintTo(const Slot& s, std::ostream* os) { *os << "id " << s.id; }

struct DroneTable : EnemyWorld, ::testing::WithParamInterface<Slot> {
    // Builds a launcher as a child of the drone. The caller must still assign it to weapon or
    // weapon1.
    WeaponLauncher& launcher(Enemy_Controller& e, const char* name) {
        GameObject& g = w.create_object(name, &e.transform());
        auto* l = g.add_component<WeaponLauncher>();
        l->rocket = AssetRef<Template>(std::make_shared<CodeTemplate>("Rocket", nullptr));
        l->fire_rate = 0.1f;
        return *l;
    }
};

TEST_P(DroneTable, FliesToItsSlotAtMostTwentyMetresASecondFacingThePlayer) {
    const Slot& s = GetParam();
    player->transform().set_position({5, 0, 5});
    const Vec3 start{5, 20, 60};
    Enemy_Controller& d = drone(s.id, start);
    w.step(kFrame);
    Vec3 last = d.transform().position();
    float fastest = 0;
    // Six seconds are enough: slot 0 lies about 92 m from the start, which takes 4.6 s at 20 m/s.
    for (int i = 0; i < 6 * 60; ++i) {
        w.step(kFrame);
        fastest = std::max(fastest, distance(last, d.transform().position()) / static_cast<float>(kFrame));
        last = d.transform().position();
    }
    EXPECT_LE(fastest, Enemy_Controller::kDroneSpeed + 1e-3);
    const Vec3 expected = s.flies ? player->transform().position() + s.offset : start;
    EXPECT_LT(distance(d.transform().position(), expected), 1e-3);
    const Vec3 to_player = (player->transform().position() - d.transform().position()).normalized();
    EXPECT_NEAR(dot(d.transform().forward(), to_player), 1, 1e-4);

    // The slot follows the player.
    player->transform().set_position({15, 0, 5});
    // The slot moved 10 m with the player, half a second of flight.
    run_for(w, 1);
    if (s.flies) {
        EXPECT_LT(distance(d.transform().position(), player->transform().position() + s.offset), 1e-3);
    }
}

TEST_P(DroneTable, InRangeItFiresBothLaunchersOncePerSalvoDelay) {
    const Slot& s = GetParam();
    Enemy_Controller& d = drone(s.id, {0, 2, -5});
    // Large enough to keep the drone in range for the whole run.
    d.range = 1000;
    WeaponLauncher& left = launcher(d, "Left");
    WeaponLauncher& right = launcher(d, "Right");
    d.weapon = &left;
    d.weapon1 = &right;
    std::vector<double> salvos;
    int seen = 0;
    // Slot 0 sets the length: its salvos come at about 13 s, then by 25 s and by 37 s at the
    // latest, so three fit into 40 s.
    while (w.time().now < 40) {
        w.step(kFrame);
        if (left.shots() != seen) {
            seen = left.shots();
            salvos.push_back(w.time().now);
            EXPECT_EQ(right.shots(), left.shots());
        }
    }
    if (s.salvo == 0) {
        EXPECT_TRUE(salvos.empty());
        return;
    }
    ASSERT_GE(salvos.size(), 3u);
    // The first tick at 2 s starts the first salvo.
    EXPECT_NEAR(salvos[0], Enemy_Controller::kFirstDecision + s.salvo, 2 * kFrame);
    // Then one per delay, plus up to one tick.
    for (std::size_t i = 1; i < salvos.size(); ++i) {
        EXPECT_GE(salvos[i] - salvos[i - 1], s.salvo - kFrame);
        EXPECT_LE(salvos[i] - salvos[i - 1], s.salvo + Enemy_Controller::kDecisionInterval + 2 * kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Enemy, DroneTable,
                         ::testing::Values(Slot{0, {-30, 2, -30}, true, 11}, Slot{1, {0, 2, -30}, true, 9},
                                           Slot{2, {30, 2, -30}, true, 7}, Slot{3, {}, false, 0}));

TEST_F(EnemyWorld, ADroneOutOfRangeHoldsItsFire) {
    Enemy_Controller& d = drone(2, {0, 200, 0});
    d.range = 10;
    auto* l = w.create_object("L", &d.transform()).add_component<WeaponLauncher>();
    l->rocket = AssetRef<Template>(std::make_shared<CodeTemplate>("Rocket", nullptr));
    d.weapon = l;
    // The slot lies 42 m from the player: never in range.
    run_for(w, 20);
    EXPECT_EQ(l->shots(), 0);
}

}  // namespace
