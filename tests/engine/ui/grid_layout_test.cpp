// Grid layout: which cell each child takes for each corner, axis and
// constraint, and where those cells land on a scaled screen.
#include "engine/ui/grid_layout.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using namespace engine;

// Checks grid placement at two levels. The table calls the cell calculation directly with a child
// index, a child count and a grid size, so no canvas or real children are needed; each row first
// adjusts a common two-column setup. The scene test then goes through the screen rectangles of
// real children, which adds screen scaling, inactive children and switching the grid off.
struct CellCase {
    const char* name;
    // A plain function pointer is enough because the setups capture nothing; they work on the grid
    // they are given.
    void (*setup)(GridLayout&);
    // The count matters as well as the index: it decides how many rows or columns are used, and so
    // where a lower corner or an aligned block begins.
    int count, index;
    Rect expected;  // canvas units from the grid's lower-left corner
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class GridCells : public ::testing::TestWithParam<CellCase> {};

// A 300 x 300 grid of 100 x 100 cells, two columns unless a case says otherwise.
TEST_P(GridCells, ChildTakesItsCell) {
    const CellCase& c = GetParam();
    World w;
    auto* g = w.create_object("G").add_component<GridLayout>();
    // These defaults go in before the case's setup runs, so a setup can replace them.
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraint_count = 2;
    c.setup(*g);
    // The size is passed in, so the result does not depend on a parent or a screen.
    EXPECT_EQ(g->cell(c.index, c.count, {300, 300}), c.expected);
}

// Y grows upwards, so the top row of a 300-high grid has y = 200. Five children in two columns use
// three rows: filling by rows puts index 2 at the start of row two, while filling by columns puts
// index 3 at the top of column two. LowerRightAlignment has three children in a 200 x 200 block
// pushed to x = 100, y = 0; index 2 starts its bottom row, hence (100, 0).
INSTANTIATE_TEST_SUITE_P(Grid, GridCells,
                         ::testing::Values(CellCase{"FirstCellUpperLeft", [](GridLayout&) {}, 5, 0, {0, 200, 100, 100}},
                                           CellCase{"RowFillsFirst", [](GridLayout&) {}, 5, 1, {100, 200, 100, 100}},
                                           CellCase{"ThenTheNextRowDown", [](GridLayout&) {}, 5, 2, {0, 100, 100, 100}},
                                           CellCase{"UpperRightStartsRight",
                                                    [](GridLayout& g) { g.start_corner = GridCorner::UpperRight; },
                                                    5,
                                                    0,
                                                    {100, 200, 100, 100}},
                                           // Three rows are used, so the bottom one is the first.
                                           CellCase{"LowerLeftStartsAtTheBottom",
                                                    [](GridLayout& g) { g.start_corner = GridCorner::LowerLeft; },
                                                    5,
                                                    0,
                                                    {0, 0, 100, 100}},
                                           CellCase{"LowerLeftLastRowOnTop",
                                                    [](GridLayout& g) { g.start_corner = GridCorner::LowerLeft; },
                                                    5,
                                                    4,
                                                    {0, 200, 100, 100}},
                                           CellCase{"VerticalFillsAColumnFirst",
                                                    [](GridLayout& g) { g.start_axis = GridAxis::Vertical; },
                                                    5,
                                                    1,
                                                    {0, 100, 100, 100}},
                                           CellCase{"VerticalSecondColumn",
                                                    [](GridLayout& g) { g.start_axis = GridAxis::Vertical; },
                                                    5,
                                                    3,
                                                    {100, 200, 100, 100}},
                                           CellCase{"FixedRowsMakeOneLongRow",
                                                    [](GridLayout& g) {
                                                        // Replaces the two-column default. One row for three
                                                        // children needs three columns, so index 2 sits at x
                                                        // = 2 * 100.
                                                        g.constraint = GridConstraint::FixedRowCount;
                                                        g.constraint_count = 1;
                                                    },
                                                    3,
                                                    2,
                                                    {200, 200, 100, 100}},
                                           // Two 100-wide cells with 10 spacing fit in 300, three do not.
                                           CellCase{"FlexibleFitsWhatFits",
                                                    [](GridLayout& g) {
                                                        // Two cells take 100 + 10 + 100 = 210 of the width
                                                        // and three would take 320, so index 2 opens the
                                                        // second row.
                                                        g.constraint = GridConstraint::Flexible;
                                                        // The second row lies at y = 300 - 100 - 10 - 100 =
                                                        // 90.
                                                        g.spacing = {10, 10};
                                                    },
                                                    5,
                                                    2,
                                                    {0, 90, 100, 100}},
                                           CellCase{"SpacingBetweenCells",
                                                    [](GridLayout& g) {
                                                        // The two values differ so that swapped axes would
                                                        // fail. Index 3 is column 1, row 1: x = 100 + 10 =
                                                        // 110 and y = 300 - 100 - 20 - 100 = 80.
                                                        g.spacing = {10, 20};
                                                    },
                                                    5,
                                                    3,
                                                    {110, 80, 100, 100}},
                                           CellCase{"PaddingMovesTheBlock",
                                                    [](GridLayout& g) {
                                                        // Left padding moves the block right to x = 10; top
                                                        // padding moves it down, to y = 300 - 20 - 100 =
                                                        // 180.
                                                        g.padding_left = 10;
                                                        g.padding_top = 20;
                                                    },
                                                    5,
                                                    0,
                                                    {10, 180, 100, 100}},
                                           // Two cells in a row, centred: the block is 200 x 100 in 300 x 300.
                                           CellCase{"AlignmentCentresTheUsedBlock",
                                                    [](GridLayout& g) { g.child_alignment = Alignment::MiddleCenter; },
                                                    2,
                                                    1,
                                                    {150, 100, 100, 100}},
                                           CellCase{"LowerRightAlignment",
                                                    [](GridLayout& g) { g.child_alignment = Alignment::LowerRight; },
                                                    3,
                                                    2,
                                                    {100, 0, 100, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

// L1 carries a far-off position and Hidden sits between L1 and L2, so both the grid's hold over
// its children and its skipping of inactive ones show in the rectangles.
TEST(Grid, ChildrenLandOnTheScreenSkippingInactiveOnes) {
    uitest::UiScene s(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Levels", "components": [
           {"type": "RectLayout", "fields": {"size_delta": [300, 300]}},
           {"type": "GridLayout", "fields": {"constraint": 1, "constraint_count": 2, "spacing": [20, 20]}}],
         "children": [
           {"name": "L1", "components": [{"type": "RectLayout", "fields": {"anchored_position": [900, 900]}}]},
           {"name": "Hidden", "active": false},
           {"name": "L2"},
           {"name": "L3"}]}]}
    ]})");
    ASSERT_EQ(s.error(), "");
    // The 300-unit grid becomes 150 px, centred on (480, 270). Its cells and its spacing of 20
    // shrink by the same half.
    ui::set_screen_size(s.world, {960, 540});  // half size
    // The grid spans (405, 195) .. (555, 345) on screen; cells are 50 px
    // with 10 px between them.
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Levels/L1")), Rect(405, 295, 50, 50)) << "its own layout is ignored";
    // L2 takes the second cell although it is the third child: x = 405 + 50 + 10 = 465.
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Levels/L2")), Rect(465, 295, 50, 50));
    // Third active child, so first column of the next row: y = 295 - 50 - 10 = 235.
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Levels/L3")), Rect(405, 235, 50, 50));
    // Hidden now claims the second cell and pushes L2 on to the third, where L3 was. The
    // rectangles follow at once, with no world step in between.
    s.at("/Canvas/Levels/Hidden").set_active(true);
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Levels/L2")), Rect(405, 235, 50, 50));
    // A disabled grid lets go of its children. L2 has no layout of its own and gets the parent's
    // full 150 x 150.
    s.get<GridLayout>("/Canvas/Levels").set_enabled(false);
    EXPECT_EQ(ui::screen_rect(s.at("/Canvas/Levels/L2")), Rect(405, 195, 150, 150)) << "no grid: fills its parent";
}

}  // namespace
