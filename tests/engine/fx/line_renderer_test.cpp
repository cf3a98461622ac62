// Line renderers: points, world and local space, and a material whose
// texture the game scrolls and tiles.
#include <gtest/gtest.h>

#include "engine/fx/line_renderer.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;

// Scrolls its line's material each frame, as the path line does: it keeps
// the line's material instance and writes the offset into it.
class Scroller : public Behaviour {
public:
    Vec2 speed{-0.5f, 0};
    Vec2 offset{};
    std::shared_ptr<MaterialState> mat;
    void start() override { mat = get_component<LineRenderer>()->material_instance(); }
    void update() override {
        offset = offset + speed * static_cast<float>(time().delta);
        mat->set_main_texture_offset(offset);
    }
};

class PathLines : public FxContent {
protected:
    void SetUp() override {
        FxContent::SetUp();
        registry().add<Scroller, Behaviour>("FxTest_Scroller");
        write("assets/materials/Path.json", R"({"shader": "unlit", "main_texture": "arrows", "tiling": [1, 1]})");
        lib_ = std::make_unique<ContentLibrary>(root_);
        ASSERT_EQ(load(w_, *lib_, R"({"objects": [
            {"name": "Path", "components": [
               {"type": "LineRenderer", "fields": {"material": "Path", "positions": [[0, 0, 0], [3, 0, 4]],
                                                    "start_width": 0.5, "end_width": 0.25, "texture_mode": "tile"}},
               {"type": "FxTest_Scroller"}]},
            {"name": "Other", "components": [{"type": "LineRenderer", "fields": {"material": "Path"}}]}]})"),
                  "");
        line_ = w_.find("Path")->get_component<LineRenderer>();
        other_ = w_.find("Other")->get_component<LineRenderer>();
    }
    World w_;
    std::unique_ptr<ContentLibrary> lib_;
    LineRenderer* line_ = nullptr;
    LineRenderer* other_ = nullptr;
};

TEST_F(PathLines, ScrollingTheMaterialOffsetMovesOnlyThisLinesTexture) {
    ASSERT_EQ(line_->position_count(), 2);
    EXPECT_EQ(line_->texture_mode, LineTextureMode::Tile);
    fxtest::run_frames(w_, 60);
    // One second at -0.5 per second.
    EXPECT_NEAR(line_->drawn_material()->main_texture_offset.x, -0.5f, 1e-4);
    EXPECT_FLOAT_EQ(line_->drawn_material()->main_texture_offset.y, 0.0f);
    EXPECT_EQ(line_->drawn_material()->main_texture, "arrows");
    fxtest::run_frames(w_, 30);
    EXPECT_NEAR(line_->drawn_material()->main_texture_offset.x, -0.75f, 1e-4);
    // The tiling is written the same way (the path line's distance tiling).
    line_->material().set_main_texture_scale({20, 1});
    EXPECT_EQ(line_->drawn_material()->main_texture_scale, Vec2(20, 1));
    // The other line and the asset keep the designer's values.
    EXPECT_FALSE(other_->has_instance());
    EXPECT_EQ(other_->drawn_material()->main_texture_offset, Vec2(0, 0));
    EXPECT_EQ(other_->drawn_material()->main_texture_scale, Vec2(1, 1));
    EXPECT_EQ(line_->shared_material()->desc().main_texture_offset, Vec2(0, 0));
    // The console reads the offset by name.
    const FieldInfo* f = registry().find("LineRenderer")->field("main_texture_offset");
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->get(*line_).as_vec2().x, -0.75f, 1e-4);
}

TEST(LinePoints, CountPositionsAndOutOfRangeWrites) {
    World w;
    register_fx_types();
    auto& g = w.create_object("Line");
    auto* l = g.add_component<LineRenderer>();
    l->set_position_count(3);
    l->set_position(0, {0, 0, 0});
    l->set_position(1, {3, 0, 4});
    l->set_position(2, {3, 0, 10});
    EXPECT_FLOAT_EQ(l->length(), 11.0f);
    // Past the end: logged once, nothing written, the count unchanged.
    w.log().clear();
    l->set_position(3, {9, 9, 9});
    l->set_position(-1, {9, 9, 9});
    EXPECT_EQ(l->position_count(), 3);
    EXPECT_EQ(w.log().lines().size(), 1u);
    EXPECT_EQ(l->get_position(2), Vec3(3, 0, 10));
    // Shrinking drops points from the end; growing adds them at the origin.
    l->set_position_count(2);
    EXPECT_FLOAT_EQ(l->length(), 5.0f);
    l->set_position_count(4);
    EXPECT_EQ(l->get_position(3), Vec3(0, 0, 0));
    l->set_position_count(0);
    EXPECT_EQ(l->length(), 0.0f);
    EXPECT_EQ(l->bounds().size, Vec3(0, 0, 0));
}

TEST(LinePoints, LocalSpacePointsFollowTheObject) {
    World w;
    register_fx_types();
    auto& g = w.create_object("Line");
    g.transform().set_position({10, 0, 0});
    g.transform().set_euler_angles({0, 90, 0});
    auto* l = g.add_component<LineRenderer>();
    l->set_positions({{0, 0, 0}, {0, 0, 2}});
    l->start_width = l->end_width = 1;

    // World space: the points are where they say.
    EXPECT_EQ(l->world_position(1), Vec3(0, 0, 2));
    l->use_world_space = false;
    // Local: turned by 90 degrees about y, +z becomes +x.
    Vec3 p = l->world_position(1);
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    Bounds b = l->bounds();
    EXPECT_NEAR(b.min().x, 9.5f, 1e-5);
    EXPECT_NEAR(b.max().x, 12.5f, 1e-5);
    EXPECT_NEAR(b.size.y, 1.0f, 1e-5);  // half the width either side

    l->start_width = 1;
    l->end_width = 0;
    l->start_color = Color(1, 0, 0, 1);
    l->end_color = Color(0, 0, 1, 0);
    EXPECT_FLOAT_EQ(l->width_at(0.25f), 0.75f);
    EXPECT_EQ(l->color_at(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(l->color_at(2), l->end_color);
}

TEST_F(FxContent, LineTextureModeMustBeAKnownName) {
    ContentLibrary lib(root_);
    World w;
    std::string err = load(w, lib, R"({"objects": [{"name": "L", "components": [
        {"type": "LineRenderer", "fields": {"texture_mode": "wrap"}}]}]})");
    EXPECT_NE(err.find("/L: LineRenderer.texture_mode: unknown value \"wrap\" (stretch, tile"), std::string::npos)
        << err;
}

}  // namespace
