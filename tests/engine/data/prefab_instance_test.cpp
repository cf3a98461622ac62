// Instances of prefabs with overrides, and shared mesh assets: what a scene
// gets, and how bad instances are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/content.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/button.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

using namespace engine;
using fixture::Probe;
namespace fs = std::filesystem;

// A robot-like prefab: fields that refer inside it (relative paths, its own
// "#id"), one that refers to the scene, and a nested instance (the arm).
constexpr const char* kRobot = R"({"root": {"name": "Robot", "tag": "robo", "components": [
    {"type": "Probe", "fields": {"label": "robot", "other": "Body/Gun", "buddy": "#core", "numbers": [1, 2]}},
    {"type": "Probe", "fields": {"label": "second"}}],
  "children": [
    {"name": "Body", "position": [0, 1, 0], "children": [
      {"name": "Gun", "components": [{"type": "Probe", "fields": {"label": "gun", "other": "/Hud"}}]},
      {"name": "Core", "id": "core", "components": [{"type": "Probe", "fields": {"label": "core", "other": ".", "crew": ["~"]}}]}]},
    {"name": "Arm", "instance": "Arm", "position": [1, 0, 0]}]}})";
// Gives a test a content folder of its own on disk, holding the Robot and Arm prefabs. A test adds
// the files it needs with write(), makes a ContentLibrary on root_ and builds a scene from text
// with load().
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::register_fixture_types();
        // The test's name is part of the path, so different tests do not share files. A
        // parameterized test has a slash in its name, which makes this a nested path.
        root_ = fs::temp_directory_path() /
                ("mechcity-prefabs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that stopped before TearDown may have left, so that old files cannot
        // be picked up as prefabs or templates.
        fs::remove_all(root_);
        // An ofstream does not create folders, so they must exist before write() is called;
        // create_directories also makes the missing levels above them.
        for (const char* d : {"scenes", "templates", "prefabs", "assets/meshes", "assets/materials"})
            fs::create_directories(root_ / d);
        write("prefabs/Robot.json", kRobot);
        write("prefabs/Arm.json", R"({"root": {"name": "Arm", "children": [
            {"name": "Hand", "components": [{"type": "Probe", "fields": {"label": "hand"}}]}]}})");
    }
    void TearDown() override { fs::remove_all(root_); }
    // The stream is a temporary, so it is closed, and the text written out, by the end of the
    // statement. A library reading the file afterwards sees all of it. Writing to the same path
    // again replaces the text.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    // Builds the scene under the name "test.json", which is why error messages start with that,
    // and activates it only if the build succeeded. Returns the error, or an empty string on
    // success.
    std::string load(World& w, ContentLibrary& lib, const std::string& text) {
        std::vector<GameObject*> r;
        std::string err = lib.build_scene_text(w, "test.json", text, r);
        if (err.empty()) w.activate_built(r);
        return err;
    }
    // Finds the nth Probe, counted from 0, on the object at a path. Gives null when the path leads
    // nowhere or the object has fewer Probes, so the result can be asserted on.
    static Probe* probe(World& w, const std::string& path, int nth = 0) {
        GameObject* g = w.find_path(path);
        if (!g) return nullptr;
        auto all = g->get_components<Probe>();
        return nth < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(nth)] : nullptr;
    }
    fs::path root_;
};

// Places Robot twice in one scene, plain as Blaze and overridden as Frost, then checks each copy
// by itself. A value or reference shared between the copies would show up in the other one.
TEST_F(Instances, EachInstanceIsItsOwnCopyWithItsOverrides) {
    ContentLibrary lib(root_);
    World w;
    // Override keys are paths below the instance, with "." for its root. "Probe[1]" picks the
    // second Probe of an object and plain "Probe" the first. "Arm/Hand" reaches through the nested
    // Arm instance, while "children" and "components" add to what the prefab has.
    std::string err = load(w, lib, R"({"objects": [
      {"name": "Hud"},
      {"name": "Robots", "children": [
        {"name": "Blaze", "instance": "Robot", "id": "blaze", "position": [5, 0, 0]},
        {"name": "Frost", "instance": "Robot", "active": false, "overrides": {
          ".": {"tag": "frosty", "fields": {"Probe[1]": {"label": "frost second"}}},
          "Body/Gun": {"position": [0, 2, 0], "fields": {"Probe": {"label": "frost gun", "numbers": [7]}}},
          "Arm/Hand": {"fields": {"Probe": {"label": "frost hand"}}},
          "Arm": {"children": [{"name": "Claw"}]},
          "Body": {"components": [{"type": "Probe", "fields": {"label": "added", "other": "Body/Gun"}}]}}}]},
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {
        "other": "/Robots/Frost/Body/Gun", "buddy": "#blaze/Body/Core"}}]}
    ]})");
    ASSERT_EQ(err, "");
    // Untouched copy: the prefab's values, its references inside itself.
    GameObject* blaze = w.find_path("/Robots/Blaze");
    ASSERT_NE(blaze, nullptr);
    EXPECT_EQ(blaze->tag(), "robo");
    // The instance's own position applies; its parent Robots gives none, so the world position is
    // the same.
    EXPECT_EQ(blaze->transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(probe(w, "/Robots/Blaze")->other.get(), w.find_path("/Robots/Blaze/Body/Gun"));
    // "#core" is an id inside the prefab. Both copies contain it, and each must find its own, not
    // the first one in the scene.
    EXPECT_EQ(probe(w, "/Robots/Blaze")->buddy.get(), probe(w, "/Robots/Blaze/Body/Core"));
    // "." stands for the object that holds the field, here Core, not for the root of the instance.
    EXPECT_EQ(probe(w, "/Robots/Blaze/Body/Core")->other.get(), w.find_path("/Robots/Blaze/Body/Core"));
    ASSERT_EQ(probe(w, "/Robots/Blaze/Body/Core")->crew.size(), 1u);
    // "~" stands for the root of the instance. The field holds Probes and the root has two of
    // them; the first is taken.
    EXPECT_EQ(probe(w, "/Robots/Blaze/Body/Core")->crew[0].get(), probe(w, "/Robots/Blaze"));
    // A leading slash starts from the scene, so this reference leaves the prefab and depends on
    // the scene having a Hud.
    EXPECT_EQ(probe(w, "/Robots/Blaze/Body/Gun")->other.get(), w.find_path("/Hud"));
    EXPECT_EQ(probe(w, "/Robots/Blaze/Body/Gun")->label, "gun");
    EXPECT_EQ(probe(w, "/Robots/Blaze/Arm/Hand")->label, "hand");
    // Arm is itself an instance inside Robot, and the position given where Robot places it must
    // reach the copy.
    EXPECT_EQ(w.find_path("/Robots/Blaze/Arm")->transform().local_position(), Vec3(1, 0, 0));
    // Claw is added by Frost's overrides alone, so finding it here would mean that the shared
    // prefab had been changed.
    EXPECT_EQ(w.find_path("/Robots/Blaze/Arm/Claw"), nullptr);

    // The overridden copy: its own "#core", its overrides, nothing leaking into Blaze.
    GameObject* frost = w.find_path("/Robots/Frost");
    ASSERT_NE(frost, nullptr);
    // Frost is placed inactive, and the lookups by path below still find it and its children.
    EXPECT_FALSE(frost->active_self());
    EXPECT_EQ(frost->tag(), "frosty");
    // Same "#core" as in Blaze, but it must lead to Frost's Core.
    EXPECT_EQ(probe(w, "/Robots/Frost")->buddy.get(), probe(w, "/Robots/Frost/Body/Core"));
    // The override named Probe[1], so the first Probe keeps the prefab's label.
    EXPECT_EQ(probe(w, "/Robots/Frost")->label, "robot");
    EXPECT_EQ(probe(w, "/Robots/Frost", 1)->label, "frost second");
    EXPECT_EQ(probe(w, "/Robots/Blaze", 1)->label, "second");
    EXPECT_EQ(probe(w, "/Robots/Frost/Body/Gun")->label, "frost gun");
    EXPECT_EQ(probe(w, "/Robots/Frost/Body/Gun")->numbers, std::vector<int>{7});
    EXPECT_EQ(probe(w, "/Robots/Frost/Body/Gun")->other.get(), w.find_path("/Hud"));  // untouched field kept
    EXPECT_EQ(w.find_path("/Robots/Frost/Body/Gun")->transform().local_position(), Vec3(0, 2, 0));
    EXPECT_EQ(probe(w, "/Robots/Frost/Arm/Hand")->label, "frost hand");
    EXPECT_NE(w.find_path("/Robots/Frost/Arm/Claw"), nullptr);
    // Body has no Probe in the prefab, so index 0 is the one added by the override.
    Probe* added = probe(w, "/Robots/Frost/Body", 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->label, "added");
    // The added component sits on Body but wrote "Body/Gun": the path is taken from the root of
    // the instance, as in the prefab itself, and not from the object holding the field.
    EXPECT_EQ(added->other.get(), w.find_path("/Robots/Frost/Body/Gun"));

    // The scene reaches inside instances by path or by the instance's id.
    EXPECT_EQ(probe(w, "/Watcher")->other.get(), w.find_path("/Robots/Frost/Body/Gun"));
    // Written as "#blaze/Body/Core": the id leads to the instance, and the rest is a path below
    // it.
    EXPECT_EQ(probe(w, "/Watcher")->buddy.get(), probe(w, "/Robots/Blaze/Body/Core"));
}

// Checks that a template can contain an instance and that spawning it from code resolves both sets
// of references: those of the template and those of the prefab inside it.
TEST_F(Instances, TemplatesPlaceInstancesAndSpawnThem) {
    // The root's "Lead/Body/Gun" crosses from the template into the placed Crate, and the override
    // changes the label on that same Gun.
    write("templates/Squad.json", R"({"root": {"name": "Squad", "components": [
        {"type": "Probe", "fields": {"other": "Lead/Body/Gun"}}],
      "children": [{"name": "Lead", "instance": "Crate", "overrides": {"Body/Gun": {"fields": {"Probe": {"label": "lead"}}}}}]}})");
    // Gun refers to "Body", a path from Crate's root. Once placed in Squad that root is called
    // Lead, so the reference must end at Lead/Body.
    write("prefabs/Crate.json", R"({"root": {"name": "Crate", "children": [{"name": "Body", "children": [
        {"name": "Gun", "components": [{"type": "Probe", "fields": {"other": "Body"}}]}]}]}})");
    ContentLibrary lib(root_);
    World w;
    auto squad = lib.find_template("Squad");
    ASSERT_TRUE(squad);
    GameObject* a = w.instantiate(*squad, Vec3(), Quat::identity());
    // If nothing was spawned, the last log line is printed with the failure, so the cause can be
    // read there.
    ASSERT_NE(a, nullptr) << (w.log().lines().empty() ? "" : w.log().lines().back().text);
    Transform* gun = a->transform().find("Lead/Body/Gun");
    ASSERT_NE(gun, nullptr);
    // The paths are looked up below the spawned root, so the references must point into this copy
    // and not into the template it was made from.
    EXPECT_EQ(a->get_component<Probe>()->other.get(), &gun->game_object());
    EXPECT_EQ(gun->game_object().get_component<Probe>()->label, "lead");
    EXPECT_EQ(gun->game_object().get_component<Probe>()->other.get(), &a->transform().find("Lead/Body")->game_object());
}

// Describes one mesh in two ways, as an asset file and as inline lists, and expects equal results;
// then checks that a bad asset is reported through the scene that uses it.
TEST_F(Instances, MeshAssetsAreLoadedOnceAndShared) {
    // The parts leave out different keys, down to the capsule, which has only its primitive, so
    // the defaults are tested along with the given values.
    write("assets/meshes/Hull.json", R"({"parts": [
        {"primitive": "box", "position": [0, 0.5, 0], "size": [2, 1, 4]},
        {"primitive": "sphere", "position": [0, 1.5, 0], "euler": [0, 90, 0], "submesh": 1},
        {"primitive": "capsule"}]})");
    // The first part is valid, so the error must point at the second one, parts[1].
    write("assets/meshes/Bad.json", R"({"parts": [{"primitive": "box"}, {"primitive": "cube"}]})");
    ContentLibrary lib(root_);
    World w;
    // C's inline lists are shorter than its three parts: two positions, two rotations, one size
    // and two submeshes. The parts beyond the end of a list must get the same defaults as keys
    // left out of the file.
    ASSERT_EQ(load(w, lib, R"({"objects": [
      {"name": "A", "components": [{"type": "MeshFilter", "fields": {"asset": "Hull"}}]},
      {"name": "B", "components": [{"type": "MeshFilter", "fields": {"asset": "Hull"}},
                                   {"type": "MeshCollider", "fields": {"asset": "Hull"}}]},
      {"name": "C", "components": [{"type": "MeshFilter", "fields": {"parts": ["box", "sphere", "capsule"],
        "part_positions": [[0, 0.5, 0], [0, 1.5, 0]], "part_rotations": [[0, 0, 0], [0, 90, 0]],
        "part_sizes": [[2, 1, 4]], "part_submeshes": [0, 1]}}]}]})"),
              "");
    auto a = w.find_path("/A")->get_component<MeshFilter>()->mesh();
    auto b = w.find_path("/B")->get_component<MeshFilter>()->mesh();
    auto c = w.find_path("/C")->get_component<MeshFilter>()->mesh();
    ASSERT_TRUE(a);
    // Compares the pointers, not the contents: two equal meshes loaded separately would fail.
    EXPECT_EQ(a.get(), b.get());  // one mesh, shared
    // The same mesh the inline part lists describe.
    ASSERT_EQ(a->parts().size(), c->parts().size());
    for (std::size_t i = 0; i < a->parts().size(); ++i) {
        EXPECT_EQ(a->parts()[i].primitive, c->parts()[i].primitive) << i;
        EXPECT_EQ(a->parts()[i].size, c->parts()[i].size) << i;
        EXPECT_EQ(a->parts()[i].submesh, c->parts()[i].submesh) << i;
        // Compares the placement by what it does to one point. Its three coordinates differ, so
        // swapped axes or a missing rotation of the sphere would give another result.
        EXPECT_EQ(a->parts()[i].matrix.transform_point(Vec3(1, 2, 3)), c->parts()[i].matrix.transform_point(Vec3(1, 2, 3)))
            << i;
    }
    // Only the sphere names submesh 1; the box is in 0.
    EXPECT_EQ(a->submesh_count(), 2);
    // A collider takes the asset's parts as its volume.
    auto* collider = w.find_path("/B")->get_component<MeshCollider>();
    // The scene gave the collider nothing but the asset, so the shape and the lists of parts must
    // have been filled in from it.
    EXPECT_EQ(collider->shape, MeshCollider::Shape::Parts);
    // One number per part in the order of the file: 0 for the box, 1 for the sphere and 2 for the
    // capsule.
    EXPECT_EQ(collider->part_shapes, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(collider->part_centers.size(), 3u);
    EXPECT_EQ(collider->part_centers[1], Vec3(0, 1.5f, 0));

    // Loads again with the same library and world; the failure concerns this scene only and leads
    // from the object and field to the file at fault.
    std::string err = load(w, lib, R"({"objects": [{"name": "D", "components": [{"type": "MeshFilter",
        "fields": {"asset": "Bad"}}]}]})");
    // The message is checked in two pieces because the text between them is not fixed: the first
    // names scene, object and field, the second the mesh file and the part.
    EXPECT_NE(err.find("test.json: /D: MeshFilter.asset: "), std::string::npos) << err;
    EXPECT_NE(err.find("Bad.json: parts[1].primitive: unknown primitive \"cube\""), std::string::npos) << err;
}

// The fixture scene the fuzzer mutates: nested instances, an override of the
// outer file winning over the prefab's own, mesh assets inside prefabs.
TEST(InstanceFixture, NestedOverridesAndIdsResolve) {
    fixture::register_fixture_types();
    ContentLibrary lib(fs::path(MECHCITY_FIXTURE_DIR) / "content");
    World w;
    // The world looks scenes up in this source, so it must be set before a scene is asked for by
    // name.
    w.set_scene_source(&lib);
    ASSERT_EQ(w.load_scene_now("Instances"), "");
    // Dereferences without checking, so it is only for paths that must exist and carry a Probe.
    auto label = [&](const std::string& path) { return w.find_path(path)->get_component<Probe>()->label; };
    // Left and Right sit side by side under Pair, and only Right shows the outer label, so the
    // override must not reach its neighbour.
    EXPECT_EQ(label("/Yard/Pair/Left/Barrel"), "barrel");
    EXPECT_EQ(label("/Yard/Pair/Right/Barrel"), "outer barrel");
    EXPECT_EQ(label("/Yard/Pair/Right"), "right");
    EXPECT_EQ(w.find_path("/Yard/Pair/Left/Barrel/Tip")->transform().local_position(), Vec3(0, 0, 1));
    // The same Tip has another offset under Right, so overrides also reach transforms several
    // levels down.
    EXPECT_EQ(w.find_path("/Yard/Pair/Right/Barrel/Tip")->transform().local_position(), Vec3(0, 0, 0.7f));
    // Each turret's references are its own.
    for (const char* t : {"/Yard/Pair/Left", "/Yard/Pair/Right", "/Yard/Lone"}) {
        SCOPED_TRACE(t);
        auto* p = w.find_path(t)->get_component<Probe>();
        EXPECT_EQ(p->other.get(), w.find_path(std::string(t) + "/Barrel/Tip"));
        // The field leads back to the Probe that holds it, which would fail if it still pointed at
        // another copy.
        EXPECT_EQ(p->buddy.get(), p);
        ASSERT_EQ(p->crew.size(), 2u);
        EXPECT_EQ(p->crew[0].get(), p);
        EXPECT_EQ(p->crew[1].get(), w.find_path(std::string(t) + "/Barrel")->get_component<Probe>());
    }
    // Panel lies outside the instances and refers into them, both at an object and at a Probe.
    auto* panel = w.find_path("/Panel")->get_component<Probe>();
    EXPECT_EQ(panel->other.get(), w.find_path("/Yard/Pair/Left/Barrel"));
    EXPECT_EQ(panel->buddy.get(), w.find_path("/Yard/Lone")->get_component<Probe>());
    // The second Probe is the one added by an override; the first must still be there with its
    // list of numbers.
    auto lone = w.find_path("/Yard/Lone")->get_components<Probe>();
    ASSERT_EQ(lone.size(), 2u);
    EXPECT_EQ(lone[0]->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lone[1]->label, "added");
    EXPECT_EQ(lone[1]->other.get(), w.find_path("/Yard/Lone/Barrel"));
    EXPECT_NE(w.find_path("/Yard/Lone/Barrel/Flash"), nullptr);
    // The two turrets come from separate placements, yet compare equal by pointer: instances share
    // the mesh rather than copy it.
    EXPECT_EQ(w.find_path("/Yard/Pair/Left")->get_component<MeshFilter>()->mesh().get(),
              w.find_path("/Yard/Lone")->get_component<MeshFilter>()->mesh().get());
    // Fires the button's listeners directly, without any input. The listener is bound to a Probe
    // inside an instance, and exactly one ping shows that it was bound once and to the right copy.
    invoke_all(w.find_path("/Panel")->get_component<Button>()->on_click);
    EXPECT_EQ(w.find_path("/Yard/Pair/Right")->get_component<Probe>()->pings, 1);
}

// One failing scene. The message is only a piece of the expected error, so a case can leave out
// parts that depend on where the temporary folder is.
struct BadInstance {
    // Becomes the end of the test's name, so it must be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    const char* text;
    const char* message;  // the error must contain this
};

// Takes over the folder, the Robot and Arm prefabs and load() from Instances, and adds the
// parameter.
class BadInstances : public Instances, public ::testing::WithParamInterface<BadInstance> {};

// Each case gets all the files written here, although its scene uses few of them. The bad ones
// must not disturb cases that do not name them, so a file counts only once something refers to it.
TEST_P(BadInstances, FailNamingFileObjectAndField) {
    const BadInstance& c = GetParam();
    // Loop places Loop2, which places Loop again. The loader has to notice this on the way down,
    // at /L/Inner/Back, instead of building without end.
    write("prefabs/Loop.json", R"({"root": {"name": "Loop", "children": [{"name": "Inner", "instance": "Loop2"}]}})");
    write("prefabs/Loop2.json", R"({"root": {"name": "Loop2", "children": [{"name": "Back", "instance": "Loop"}]}})");
    // Well-formed JSON with a number where a string belongs, so it passes the parser and fails
    // when the field is set.
    write("prefabs/Broken.json", R"({"root": {"name": "Broken", "components": [{"type": "Probe", "fields": {"label": 5}}]}})");
    // The comma before the closing brace is not valid JSON, so this fails before any object is
    // looked at.
    write("prefabs/Malformed.json", R"({"root": {"name": "M",}})");
    // Together with the template of the same name this makes "Crate" ambiguous. The
    // DuplicateInstanceId case places Crate too but expects the error about the id, so the id is
    // checked before the name is looked up.
    write("prefabs/Crate.json", R"({"root": {"name": "Crate"}})");
    write("templates/Crate.json", R"({"root": {"name": "Crate"}})");
    // The fault is in a child of a template that the scene only names in a Spawner field. The
    // scene must fail while loading, not later when something is spawned.
    write("templates/BadSpawn.json", R"({"root": {"name": "BadSpawn", "children": [{"name": "Inner",
        "components": [{"type": "Probe", "fields": {"label": 5}}]}]}})");
    // Names itself: checked once, not forever.
    write("templates/SelfSpawn.json", R"({"root": {"name": "SelfSpawn", "components": [{"type": "Spawner",
        "fields": {"prefab": "SelfSpawn"}}]}})");
    write("assets/meshes/NoParts.json", R"({"parts": []})");
    // Two numbers where three are needed; the error has to name the part and the key, not just the
    // file.
    write("assets/meshes/BadSize.json", R"({"parts": [{"primitive": "box", "size": [1, 1]}]})");
    ContentLibrary lib(root_);
    World w;
    std::string err = load(w, lib, c.text);
    EXPECT_NE(err.find(c.message), std::string::npos) << "error was: " << err;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the error begins with the scene's name.
    EXPECT_EQ(err.rfind("test.json: ", 0), 0u) << err;
    // Several scenes have valid objects before the faulty one. Nothing of them may stay in the
    // world after a failed load.
    EXPECT_EQ(w.object_count(), 0u);
}

// Faults in structure are reported before references are resolved: many scenes place Robot without
// the Hud its Gun refers to and still get their own error. Cases that test references from outside
// Robot therefore include a Hud. Ids have separate scopes: "#hud" is unknown inside Robot and
// "#core" unknown in the scene, whereas "#r/Body/Knee" enters by the instance's id and fails on
// the path. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Loader, BadInstances,
    ::testing::Values(
        BadInstance{"UnknownPrefab", R"({"objects": [{"name": "R", "instance": "Nobody"}]})",
                    "/R: \"instance\": no prefab or template \"Nobody\""},
        BadInstance{"InstanceNotAString", R"({"objects": [{"name": "R", "instance": 3}]})",
                    "/R: \"instance\": expected string, got int"},
        BadInstance{"UnknownInstanceKey", R"({"objects": [{"name": "R", "instance": "Robot", "override": {}}]})",
                    "/R: unknown key \"override\""},
        BadInstance{"OverridesNotAnObject", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": []}]})",
                    "/R: \"overrides\": expected object, got array"},
        BadInstance{"MissingChild", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body/Gunn": {"position": [0, 0, 0]}}}]})",
                    "/R: overrides \"Body/Gunn\": Robot has no object \"Body/Gunn\""},
        BadInstance{"EmptyPathPart", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body//Gun": {}}}]})",
                    "overrides \"Body//Gun\": expected a path"},
        BadInstance{"MissingComponent", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body": {"fields": {"Probe": {"label": "x"}}}}}]})",
                    "/R/Body: overrides: Robot has no Probe here"},
        BadInstance{"MissingNthComponent", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      ".": {"fields": {"Probe[2]": {"label": "x"}}}}}]})",
                    "/R: overrides: Robot has no Probe[2] here"},
        BadInstance{"UnknownBehaviourInOverride", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      ".": {"fields": {"Prob": {"label": "x"}}}}}]})",
                    "/R: overrides: unknown behaviour \"Prob\""},
        BadInstance{"UnknownField", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body/Gun": {"fields": {"Probe": {"lable": "x"}}}}}]})",
                    "/R/Body/Gun: overrides: Probe.lable: unknown field"},
        BadInstance{"WrongTypeInOverride", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body/Gun": {"fields": {"Probe": {"label": 3}}}}}]})",
                    "/R/Body/Gun: Probe.label: expected string, got int (in Robot, "},
        BadInstance{"WrongTransformInOverride", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body": {"position": [0, 1]}}}]})",
                    "/R/Body: \"position\": expected [x, y, z] (in Robot"},
        BadInstance{"UnknownOverrideKey", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body": {"rotation": [0, 1, 0]}}}]})",
                    "/R/Body: overrides: unknown key \"rotation\""},
        BadInstance{"OverrideIntoNestedInstanceMissing", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Arm/Foot": {"active": false}}}]})",
                    "/R/Arm: overrides \"Foot\": Arm has no object \"Foot\" (in Robot"},
        BadInstance{"DanglingInnerReference", R"({"objects": [{"name": "R", "instance": "Robot", "overrides": {
                      "Body/Gun": {"fields": {"Probe": {"other": "Nowhere"}}}}}]})",
                    "/R/Body/Gun: Probe.other: no object at \"Nowhere\" below the root (in Robot, "},
        BadInstance{"RootMarkOutsideInstances", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                      "fields": {"other": "~"}}]}]})",
                    "/A: Probe.other: \"~\" names the root of a template or instance"},
        BadInstance{"SceneIdsAreNotInsideInstances", R"({"objects": [{"name": "Hud", "id": "hud"},
                      {"name": "R", "instance": "Robot", "overrides": {"Body/Gun": {"fields": {"Probe": {"other": "#hud"}}}}}]})",
                    "/R/Body/Gun: Probe.other: no object with id \"hud\""},
        BadInstance{"InstanceIdsAreNotInTheScene", R"({"objects": [{"name": "Hud"}, {"name": "R", "instance": "Robot"},
                      {"name": "W", "components": [{"type": "Probe", "fields": {"other": "#core"}}]}]})",
                    "/W: Probe.other: no object with id \"core\""},
        BadInstance{"IdPathMissing", R"({"objects": [{"name": "Hud"}, {"name": "R", "id": "r", "instance": "Robot"},
                      {"name": "W", "components": [{"type": "Probe", "fields": {"other": "#r/Body/Knee"}}]}]})",
                    "/W: Probe.other: no object at \"Body/Knee\" under #r"},
        BadInstance{"DuplicateInstanceId", R"({"objects": [{"name": "A", "id": "x"}, {"name": "R", "id": "x", "instance": "Crate"}]})",
                    "/R: \"id\": \"x\" is used twice"},
        BadInstance{"Cycle", R"({"objects": [{"name": "L", "instance": "Loop"}]})",
                    "/L/Inner/Back: \"instance\": \"Loop\" places itself (Loop > Loop2 > Loop)"},
        BadInstance{"BadPrefabContent", R"({"objects": [{"name": "B", "instance": "Broken"}]})",
                    "/B: Probe.label: expected string, got int (in Broken, "},
        BadInstance{"MalformedPrefab", R"({"objects": [{"name": "M", "instance": "Malformed"}]})",
                    "/M: \"instance\": "},
        BadInstance{"PrefabAndTemplateOfOneName", R"({"objects": [{"name": "C", "instance": "Crate"}]})",
                    "\"Crate\" is both a prefab and a template"},
        BadInstance{"MalformedTemplateFailsTheScene", R"({"objects": [{"name": "S", "components": [{"type": "Spawner",
                      "fields": {"prefab": "BadSpawn"}}]}]})",
                    "/S: Spawner.prefab: "},
        BadInstance{"MalformedTemplateNamedInAList", R"({"objects": [{"name": "S", "components": [{"type": "Spawner",
                      "fields": {"prefab": "SelfSpawn"}}, {"type": "Spawner", "fields": {"prefab": "BadSpawn"}}]}]})",
                    "BadSpawn.json: /BadSpawn/Inner: Probe.label: expected string, got int"},
        BadInstance{"UnknownMesh", R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter",
                      "fields": {"asset": "Nope"}}]}]})",
                    "/A: MeshFilter.asset: no mesh \"Nope\""},
        BadInstance{"MeshWithoutParts", R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter",
                      "fields": {"asset": "NoParts"}}]}]})",
                    "NoParts.json: \"parts\": expected a non-empty array"},
        BadInstance{"MeshPartBadSize", R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter",
                      "fields": {"asset": "BadSize"}}]}]})",
                    "BadSize.json: parts[0].size: expected [x, y, z], got array"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
