// Material files, and shared materials versus a renderer's own instance.
#include <gtest/gtest.h>

#include "engine/fx/material_file.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/engine/fx/fx_test_support.hpp"

namespace {

using namespace engine;
using fxtest::FxContent;

// Covers reading material files, the errors for bad ones, and the split between a shared material
// asset and an instance that belongs to a renderer. Files are written into the test's own content
// folder and fetched through this helper, which narrows the library's general asset to a material
// and gives an empty reference when the lookup fails, with the reason in err. Renderers start out
// drawing the shared asset; asking for a writable material gives the slot an instance, and later
// reads of what is drawn see that instance while the asset stays as loaded.
AssetRef<Material> material(ContentLibrary& lib, const std::string& name, std::string* err = nullptr) {
    return AssetRef<Material>(std::dynamic_pointer_cast<const Material>(lib.find_asset(AssetKind::Material, name, err)));
}

TEST_F(FxContent, MaterialFileIsParsedWhenFirstAskedFor) {
    write("assets/materials/Road.json",
          R"({"shader": "unlit", "color": "#ff800040", "main_texture": "asphalt", "offset": [0.25, 0], "tiling": [4, 2]})");
    write("assets/materials/Plain.json", "{}");
    ContentLibrary lib(root_);
    auto road = material(lib, "Road");
    ASSERT_TRUE(road);
    const MaterialDesc& d = road->desc();
    EXPECT_EQ(d.shader, ShaderKind::Unlit);
    // The colour text is read as red, green, blue, alpha in pairs of hex digits: ff is 255, 80 is
    // 128 and 40 is 64, each divided by 255.
    EXPECT_FLOAT_EQ(d.color.r, 1.0f);
    EXPECT_NEAR(d.color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(d.color.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(d.main_texture, "asphalt");
    EXPECT_EQ(d.main_texture_offset, Vec2(0.25f, 0));
    EXPECT_EQ(d.main_texture_scale, Vec2(4, 2));
    // The same asset every time it is asked for.
    EXPECT_EQ(material(lib, "Road").get(), road.get());

    auto plain = material(lib, "Plain");
    ASSERT_TRUE(plain);
    // An empty object is a valid material: each key is optional and a missing one keeps its
    // default.
    EXPECT_EQ(plain->desc(), MaterialDesc{});
    EXPECT_EQ(plain->desc().shader, ShaderKind::Lit);
    EXPECT_EQ(plain->desc().main_texture_scale, Vec2(1, 1));
}

// One broken file and the error it must cause. The name becomes part of the test's name, so it has
// to be unique and hold only letters and digits.
struct BadMaterial {
    const char* name;
    const char* text;
    const char* message;  // the error must contain this
};

class BadMaterials : public FxContent, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterials, NameTheFileAndTheField) {
    const BadMaterial& c = GetParam();
    write("assets/materials/Bad.json", c.text);
    ContentLibrary lib(root_);
    std::string err;
    // A file that fails to parse gives an empty reference, never a half-filled material.
    EXPECT_FALSE(material(lib, "Bad", &err));
    std::string file = (root_ / "assets/materials/Bad.json").string();
    // Searching backwards from position 0 can match only at the start, so this requires the error
    // to begin with the full file path.
    EXPECT_EQ(err.rfind(file + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << "error was: " << err;
}

// Messages are fragments, some cut off before a list ends, so a new shader kind does not break the
// row. A file with no text at all is malformed, unlike the empty object accepted above.
INSTANTIATE_TEST_SUITE_P(
    Materials, BadMaterials,
    ::testing::Values(
        BadMaterial{"Malformed", R"({"color": [1, 0, 0)", "malformed JSON"},
        BadMaterial{"Empty", "", "malformed JSON"},
        BadMaterial{"NotAnObject", "[1, 2]", "holds a JSON object, got array"},
        BadMaterial{"UnknownKey", R"({"colour": [1, 0, 0]})", "\"colour\": unknown key"},
        BadMaterial{"ColourOfWrongKind", R"({"color": "red"})", "\"color\": expected [r, g, b]"},
        BadMaterial{"ColourTooShort", R"({"color": [1, 0]})", "\"color\": expected"},
        BadMaterial{"OffsetOfThree", R"({"offset": [0, 0, 0]})", "\"offset\": expected [x, y], got array"},
        BadMaterial{"TilingNotNumbers", R"({"tiling": ["a", 1]})", "\"tiling\": expected [x, y]"},
        BadMaterial{"TextureNumber", R"({"main_texture": 3})", "\"main_texture\": expected a texture name, got int"},
        BadMaterial{"UnknownShader", R"({"shader": "shiny"})", "\"shader\": unknown shader \"shiny\" (lit, unlit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxContent, SceneNamingABadMaterialFailsWithTheSceneObjectAndMaterialField) {
    write("assets/materials/Bad.json", R"({"tiling": 2})");
    ContentLibrary lib(root_);
    World w;
    std::string err = load(w, lib, R"({"objects": [{"name": "Block", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "box"}},
        {"type": "MeshRenderer", "fields": {"materials": ["Bad"]}}]}]})");
    // The error reads from the outside in: scene file, object path, component field with its slot
    // index, and then the material file's own message.
    EXPECT_EQ(err.rfind("test.json: /Block: MeshRenderer.materials[0]: ", 0), 0u) << err;
    EXPECT_NE(err.find("Bad.json: \"tiling\": expected [x, y]"), std::string::npos) << err;
    // A failed build leaves nothing behind, not even the object whose other component was valid.
    EXPECT_EQ(w.object_count(), 0u);
}

// Two blocks drawn with one shared brick material.
class SharedMaterial : public FxContent {
protected:
    // The base SetUp must come first, because it picks and creates the folder that write() and the
    // library use. The library is held by pointer since that folder is not known when the fixture
    // is constructed.
    void SetUp() override {
        FxContent::SetUp();
        write("assets/materials/Brick.json", R"({"color": [0.5, 0.2, 0.1], "main_texture": "brick"})");
        write("assets/materials/Glass.json", R"({"shader": "transparent", "color": [0.6, 0.8, 1, 0.4]})");
        lib_ = std::make_unique<ContentLibrary>(root_);
        // A list under "materials" fills several slots, while "material" sets slot 0 alone. If
        // this assertion fails, the test bodies do not run, so they can use the pointers found
        // below without checking them.
        ASSERT_EQ(load(w_, *lib_, R"({"objects": [
            {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "box"}},
                                         {"type": "MeshRenderer", "fields": {"materials": ["Brick", "Glass"]}}]},
            {"name": "B", "components": [{"type": "MeshFilter", "fields": {"mesh": "box"}},
                                         {"type": "MeshRenderer", "fields": {"material": "Brick"}}]}]})"),
                  "");
        a_ = w_.find("A")->get_component<MeshRenderer>();
        b_ = w_.find("B")->get_component<MeshRenderer>();
        brick_ = material(*lib_, "Brick");
    }
    World w_;
    std::unique_ptr<ContentLibrary> lib_;
    MeshRenderer* a_ = nullptr;
    MeshRenderer* b_ = nullptr;
    AssetRef<Material> brick_;
};

TEST_F(SharedMaterial, WritingOneRenderersMaterialMakesAnInstanceOnlyForIt) {
    ASSERT_EQ(a_->material_count(), 2);
    EXPECT_EQ(a_->shared_material(0), brick_);
    EXPECT_EQ(b_->shared_material(0), brick_);
    EXPECT_FALSE(a_->has_instance(0));

    // Without an index, material() means slot 0. The first call copies the shared material into a
    // new instance and the second call writes to that same instance, so both changes are kept.
    a_->material().set_color(Color(1, 0, 0));
    a_->material().set_main_texture_offset({0.5f, 0});

    EXPECT_TRUE(a_->has_instance(0));
    EXPECT_FALSE(a_->has_instance(1));  // only the slot written
    EXPECT_EQ(a_->drawn_material(0)->color, Color(1, 0, 0));
    EXPECT_EQ(a_->drawn_material(0)->main_texture, "brick");  // the rest copied from the asset
    EXPECT_EQ(a_->material().name(), "Brick (Instance)");
    EXPECT_EQ(a_->drawn_material(1)->shader, ShaderKind::Transparent);
    // The other renderer and the asset itself are untouched.
    EXPECT_FALSE(b_->has_instance(0));
    EXPECT_EQ(b_->drawn_material(0)->color, Color(0.5f, 0.2f, 0.1f));
    EXPECT_EQ(brick_->desc().color, Color(0.5f, 0.2f, 0.1f));
    EXPECT_EQ(brick_->desc().main_texture_offset, Vec2(0, 0));
    // The slot still names its shared material; the same instance comes back.
    EXPECT_EQ(a_->shared_material(0), brick_);
    // Compares addresses, not values: repeated calls must not make a new copy each time, or
    // references held by game code would go stale.
    EXPECT_EQ(&a_->material(), &a_->material());

    // Putting a shared material back drops the instance.
    a_->set_shared_material(brick_, 0);
    EXPECT_FALSE(a_->has_instance(0));
    EXPECT_EQ(a_->drawn_material(0)->color, Color(0.5f, 0.2f, 0.1f));
}

TEST_F(SharedMaterial, AnInstanceHandedToTwoRenderersIsSharedBetweenThem) {
    auto shared = a_->material_instance(0);
    b_->set_material(shared, 0);
    // Written only after both renderers hold the instance, so seeing the green in both shows that
    // they share one object and not equal copies.
    shared->set_color(Color(0, 1, 0));
    EXPECT_EQ(a_->drawn_material(0)->color, Color(0, 1, 0));
    EXPECT_EQ(b_->drawn_material(0)->color, Color(0, 1, 0));
    // A material made in code (the colouring mode's stroke material).
    auto made = std::make_shared<MaterialState>(ShaderKind::Sprite);
    made->set_main_texture("crayon");
    // B was loaded with a single slot, so writing slot 1 extends it to two.
    b_->set_material(made, 1);
    EXPECT_EQ(b_->material_count(), 2);
    EXPECT_EQ(b_->drawn_material(1)->shader, ShaderKind::Sprite);
    EXPECT_EQ(b_->drawn_material(1)->main_texture, "crayon");
    // A material made in code has no asset behind it, so the slot has something to draw but no
    // shared material.
    EXPECT_FALSE(b_->shared_material(1));
}

TEST_F(SharedMaterial, ColourPropertyReadsSharedValuesAndWritesOnlyChanges) {
    const FieldInfo* color = registry().find("MeshRenderer")->field("color");
    ASSERT_NE(color, nullptr);
    // The property reads through to the shared asset when the slot has no instance. The small
    // tolerance allows for the colour's float values.
    EXPECT_TRUE(color->get(*b_).equals(Value(Color(0.5f, 0.2f, 0.1f)), 1e-6));
    // Writing what is already shown changes nothing: a copy of a renderer
    // must not gain an instance of its own.
    EXPECT_EQ(color->set(*b_, Value(Color(0.5f, 0.2f, 0.1f))), "");
    EXPECT_FALSE(b_->has_instance(0));
    GameObject* copy = w_.instantiate(b_->game_object(), {}, {});
    ASSERT_NE(copy, nullptr);
    auto* rc = copy->get_component<MeshRenderer>();
    EXPECT_FALSE(rc->has_instance(0));
    // The copy points at the same brick asset, so it gets the look without duplicating the
    // material.
    EXPECT_EQ(rc->shared_material(0), brick_);
    // A real change makes the instance, for that renderer only.
    EXPECT_EQ(color->set(*rc, Value(Color(0, 0, 1))), "");
    EXPECT_TRUE(rc->has_instance(0));
    EXPECT_EQ(b_->drawn_material(0)->color, Color(0.5f, 0.2f, 0.1f));
}

TEST(MaterialSlots, WritingAnEmptyOrMissingSlotGivesANewWhiteMaterial) {
    World w;
    register_fx_types();
    auto& g = w.create_object("Thing");
    auto* r = g.add_component<MeshRenderer>();
    // Reading never creates anything: a renderer with no slots and a negative index both give
    // null.
    EXPECT_EQ(r->drawn_material(0), nullptr);
    EXPECT_EQ(r->drawn_material(-1), nullptr);
    // Writing does create: slot 2 of an empty renderer extends it to three slots and fills only
    // the last, leaving 0 and 1 with nothing to draw.
    r->material(2).set_color(Color(0, 0, 0));
    EXPECT_EQ(r->material_count(), 3);
    EXPECT_EQ(r->drawn_material(0), nullptr);
    EXPECT_EQ(r->drawn_material(2)->color, Color(0, 0, 0));
    EXPECT_EQ(r->drawn_material(2)->shader, ShaderKind::Lit);
    // With no shared material to copy, the new one starts from the defaults and has this name
    // instead of one ending in "(Instance)".
    EXPECT_EQ(r->material(2).name(), "New Material");
}

}  // namespace
