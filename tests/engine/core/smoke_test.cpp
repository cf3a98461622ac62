/*
 * Drives one Probe from creation through its start, updates and a ticker to destruction, checking
 * its counters on the way.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

TEST(Smoke, ProbeLifecycle) {
    fixture::register_fixture_types();
    engine::World w;
    auto& g = w.create_object("A");
    auto* p = g.add_component<fixture::Probe>();
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(p->enables, 1);
    w.step(1.0 / 60);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->updates, 1);
    p->StartTicker();
    for (int i = 0; i < 61; ++i) w.step(1.0 / 60);
    EXPECT_EQ(p->ticks, 2);
    w.destroy(g);
    // The destroyed object is freed in this step.
    w.step(1.0 / 60);
}
