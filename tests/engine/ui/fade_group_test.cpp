// Fade groups nest: alphas multiply, locks and pointer pass-through hold
// for the whole chain up to a group that ignores its parents.
#include "engine/ui/fade_group.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// Builds small object trees with fade groups on them and checks the alpha, interaction and pointer
// answers computed for an object below. The table-driven part puts one group setup on Outer and
// one on Inner, then asks about Leaf, which has no group itself. The later tests cover clamping of
// the alpha and the final draw colour, where group alpha meets the button's tint.
struct Group {
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    bool ignore_parents = false;
    bool enabled = true;
};

struct NestCase {
    const char* name;
    Group outer, inner;
    float alpha;
    bool interactable, blocks;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const NestCase& c, std::ostream* os) { *os << c.name; }

class FadeNesting : public ::testing::TestWithParam<NestCase> {};

// Outer > Middle (no group) > Inner > Leaf.
TEST_P(FadeNesting, CombinesUpTheChain) {
    const NestCase& c = GetParam();
    World w;
    GameObject& outer = w.create_object("Outer");
    GameObject& middle = w.create_object("Middle", &outer.transform());
    GameObject& inner = w.create_object("Inner", &middle.transform());
    GameObject& leaf = w.create_object("Leaf", &inner.transform());
    // The component exists before its settings are written, and enabled comes last, so a disabled
    // group still carries the alpha and flags that must be ignored.
    auto apply = [](GameObject& g, const Group& d) {
        auto* f = g.add_component<FadeGroup>();
        f->set_alpha(d.alpha);
        f->interactable = d.interactable;
        f->blocks_pointer = d.blocks;
        f->ignore_parent_groups = d.ignore_parents;
        f->set_enabled(d.enabled);
    };
    apply(outer, c.outer);
    apply(inner, c.inner);
    // Leaf must find its groups by walking up past Middle, which has none.
    EXPECT_FLOAT_EQ(ui::group_alpha(leaf), c.alpha);
    EXPECT_EQ(ui::groups_allow_interaction(leaf), c.interactable);
    EXPECT_EQ(ui::groups_block_pointer(leaf), c.blocks);
}

// Members left out of a Group keep their defaults, so {0.5f} is an enabled, unlocked group that
// blocks the pointer. AlphasMultiply gives 0.5 * 0.5 = 0.25; IgnoringParentsCutsTheChain drops the
// outer 0.5 and its lock, leaving 0.8.
INSTANTIATE_TEST_SUITE_P(
    Fade, FadeNesting,
    ::testing::Values(
        NestCase{"AlphasMultiply", {0.5f}, {0.5f}, 0.25f, true, true},
        NestCase{"OuterLockHoldsBelow", {1, false}, {1, true}, 1, false, true},
        NestCase{"InnerLockHolds", {1, true}, {0.2f, false}, 0.2f, false, true},
        NestCase{"OuterPassThroughHoldsBelow", {1, true, false}, {}, 1, true, false},
        NestCase{"IgnoringParentsCutsTheChain", {0.5f, false, false}, {0.8f, true, true, true}, 0.8f, true, true},
        NestCase{"DisabledGroupCountsForNothing", {0.5f, false, false, false, false}, {}, 1, true, true},
        // A disabled group's ignore flag does not cut the chain either.
        NestCase{"DisabledIgnoringGroupDoesNotCut", {0.5f}, {1, true, true, true, false}, 0.5f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fade, AlphaStaysWithinZeroAndOne) {
    World w;
    auto* g = w.create_object("G").add_component<FadeGroup>();
    g->set_alpha(2);
    EXPECT_FLOAT_EQ(g->alpha(), 1);
    g->set_alpha(-1);
    EXPECT_FLOAT_EQ(g->alpha(), 0);
}

TEST(Fade, DrawColourTakesGroupAlphaAndButtonTint) {
    World w;
    GameObject& panel = w.create_object("Panel");
    panel.add_component<FadeGroup>()->set_alpha(0.5f);
    GameObject& b = w.create_object("B", &panel.transform());
    auto* img = b.add_component<Image>();
    img->color = {1, 0, 0, 1};
    auto* button = b.add_component<Button>();
    button->normal_tint = {1, 1, 1, 1};
    // Half in all four channels, so a tint that skipped alpha would show up.
    button->disabled_tint = {0.5f, 0.5f, 0.5f, 0.5f};

    EXPECT_EQ(ui::draw_color(*img), Color(1, 0, 0, 0.5f));
    button->interactable = false;
    // Red is 1 * 0.5 = 0.5; alpha is 1 * 0.5 from the group * 0.5 from the tint = 0.25.
    EXPECT_EQ(ui::draw_color(*img), Color(0.5f, 0, 0, 0.25f));
    // A locked group shows its buttons as disabled too.
    button->interactable = true;
    // The button's own flag is true again, so the disabled tint can come from the group alone.
    panel.get_component<FadeGroup>()->interactable = false;
    EXPECT_EQ(ui::draw_color(*img), Color(0.5f, 0, 0, 0.25f));
}

}  // namespace
