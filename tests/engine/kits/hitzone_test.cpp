// Hit zones: a hit on a zone reaches the nearest health receiver above it,
// scaled by the zone's multiplier; with no receiver nothing happens at all.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/kits/hitzone/hit_zone.hpp"
#include "engine/reflect/registry.hpp"

namespace {

using namespace engine;

// Stands in for a character's health component.
class Health : public Behaviour, public HitZoneReceiver {
public:
    // Keeps a copy of each hit in order of arrival, so tests can count deliveries as well as read
    // them.
    std::vector<HitZoneDamage> hits;
    void on_hit_zone_damage(const HitZoneDamage& hit) override { hits.push_back(hit); }
};

// A soldier: Soldier / Spine / Head, the zone on Head.
struct Soldier {
    // Must stay the first member: the references below are initialised in declaration order, and
    // each needs the world and the parent above it.
    World w;
    GameObject& root = w.create_object("Soldier");
    GameObject& spine = w.create_object("Spine", &root.transform());
    GameObject& head = w.create_object("Head", &spine.transform());
    HitZone* zone = nullptr;

    Soldier() {
        register_hitzone_kit_types();
        zone = head.add_component<HitZone>();
        // Exact in binary, and the source of the expected amounts: 35 gives 87.5, 4 gives 10 and 6
        // gives 15.
        zone->damage_multiplier = 2.5f;
    }
    // Any level other than 0 or 1 means the head, the zone's own object.
    GameObject& at(int level) { return level == 0 ? root : level == 1 ? spine : head; }
};

struct ReceiverCase {
    const char* name;
    std::vector<int> receivers;  // levels carrying a Health: 0 root, 1 spine, 2 the zone's own object
    int expected;                // level that takes the hit, -1 for none
};
void PrintTo(const ReceiverCase& c, std::ostream* os) { *os << c.name; }

class HitZoneForwarding : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(HitZoneForwarding, ReachesTheNearestReceiverUpTheHierarchy) {
    Soldier s;
    const ReceiverCase& c = GetParam();
    // Indexed by level, with null where the case puts no receiver; the loop below skips those.
    std::vector<Health*> health(3, nullptr);
    for (int level : c.receivers) health[static_cast<std::size_t>(level)] = s.at(level).add_component<Health>();
    GameObject& attacker = s.w.create_object("Projectile");
    attacker.transform().set_position({0, 1, -20});

    // Cleared after the scene is built, so the check for an empty log sees only what
    // apply_damage() writes.
    s.w.log().clear();
    bool took = s.zone->apply_damage(35, Vec3::forward(), {0, 1, -20}, &attacker.transform(), false, false);

    // The return value tells whether a receiver took the hit.
    EXPECT_EQ(took, c.expected >= 0);
    for (int level = 0; level < 3; ++level) {
        Health* h = health[static_cast<std::size_t>(level)];
        if (!h) continue;
        if (level != c.expected) {
            // Receivers above the nearest one must hear nothing: a hit is delivered once and not
            // passed on up.
            EXPECT_TRUE(h->hits.empty()) << "level " << level;
            continue;
        }
        // Stops the test here on failure, since reading hits[0] of an empty list would be
        // undefined.
        ASSERT_EQ(h->hits.size(), 1u);
        const HitZoneDamage& hit = h->hits[0];
        // 35 * 2.5; the unscaled 35 travels beside it as base_amount.
        EXPECT_FLOAT_EQ(hit.amount, 87.5f);
        EXPECT_FLOAT_EQ(hit.base_amount, 35);
        EXPECT_EQ(hit.direction, Vec3::forward());
        EXPECT_EQ(hit.attacker_position, Vec3(0, 1, -20));
        EXPECT_EQ(hit.attacker.get(), &attacker.transform());
        EXPECT_EQ(hit.zone.get(), s.zone);
        EXPECT_FALSE(hit.critical);
        EXPECT_FALSE(hit.ragdoll_force);
    }
    if (c.expected < 0) {
        // Without a receiver the zone's own records stay untouched too, and nothing is logged.
        EXPECT_EQ(s.zone->hits(), 0);
        EXPECT_EQ(s.zone->last_damage().amount, 0);
        EXPECT_TRUE(s.w.log().lines().empty());
    } else {
        EXPECT_EQ(s.zone->hits(), 1);
        EXPECT_FLOAT_EQ(s.zone->last_damage().amount, 87.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(HitZone, HitZoneForwarding,
                         ::testing::Values(ReceiverCase{"OnTheRoot", {0}, 0},
                                           ReceiverCase{"NearestAncestorWins", {0, 1}, 1},
                                           ReceiverCase{"OnTheZonesOwnObject", {0, 2}, 2},
                                           ReceiverCase{"NoneAnywhere", {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitZone, ReceiverBelowTheZoneDoesNotCount) {
    Soldier s;
    // A child of the head and the only receiver in the scene, so a search that also looked
    // downwards would find it.
    GameObject& visor = s.w.create_object("Visor", &s.head.transform());
    Health* below = visor.add_component<Health>();
    EXPECT_FALSE(s.zone->apply_damage(10, {}, {}, nullptr, false, false));
    EXPECT_TRUE(below->hits.empty());
}

TEST(HitZone, DestroyedReceiverIsSkippedAndTheFlagsPassThrough) {
    Soldier s;
    Health* body = s.root.add_component<Health>();
    Health* armour = s.spine.add_component<Health>();
    // The nearest receiver is destroyed and no step follows, so the search must pass over it at
    // once and go on to the root.
    s.w.destroy(*armour);
    EXPECT_TRUE(s.zone->apply_damage(4, Vec3::up(), {}, nullptr, true, true));
    ASSERT_EQ(body->hits.size(), 1u);
    EXPECT_FLOAT_EQ(body->hits[0].amount, 10);
    EXPECT_TRUE(body->hits[0].critical);
    EXPECT_TRUE(body->hits[0].ragdoll_force);
    // A null attacker is allowed and arrives as null.
    EXPECT_EQ(body->hits[0].attacker.get(), nullptr);
}

TEST(HitZone, RegisteredOperationHitsFromTheZoneItself) {
    Soldier s;
    Health* body = s.root.add_component<Health>();
    // Moved so that the attacker position checked below can only be the zone's own.
    s.head.transform().set_position({3, 2, 1});
    const OpInfo* op = registry().find("HitZone")->op("apply_damage");
    ASSERT_NE(op, nullptr);
    // The registered form takes just the amount and fills in the rest, using the zone's position
    // as the attacker's.
    op->call(*s.zone, Value(6.0));
    ASSERT_EQ(body->hits.size(), 1u);
    EXPECT_FLOAT_EQ(body->hits[0].amount, 15);
    EXPECT_EQ(body->hits[0].attacker_position, Vec3(3, 2, 1));
}

}  // namespace
