// Scene and template files: what loads, and how bad data is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/content.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

using namespace engine;
using fixture::Probe;

// A content folder of its own per test, written from strings.
class ContentDir : public ::testing::Test {
protected:
    // Runs before each test body, so the folder tree exists by the time a test writes its files
    // and builds its ContentLibrary on root_. write() makes no folders itself, so a test that
    // needs another subfolder must have it created here first.
    void SetUp() override {
        fixture::register_fixture_types();
        // The test's name keeps the folders of different tests apart. In a parameterised test that
        // name holds a slash (".../Malformed"), which makes one more folder level;
        // create_directories below builds the missing parents too.
        root_ = std::filesystem::temp_directory_path() /
                ("mechcity-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown can leave the same folder behind, since seed and test
        // name may repeat. Stale scenes or templates in it would otherwise be found by this test.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
        std::filesystem::create_directories(root_ / "assets" / "sprites");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line of the test runs. A failed open is not reported here: it would only show later, as
    // content the library cannot find.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    std::filesystem::path root_;
};

// Builds from a string under the file name "test.json", the prefix BadScenes looks for at the
// start of each error. Objects are activated only when the build gave no error, so no behaviour is
// started from a refused scene. A caller that passes roots gets whatever list the build left, on
// failure as well.
std::string load(World& w, ContentLibrary& lib, const std::string& text, std::vector<GameObject*>* roots = nullptr) {
    std::vector<GameObject*> r;
    std::string err = lib.build_scene_text(w, "test.json", text, r);
    if (err.empty()) w.activate_built(r);
    if (roots) *roots = r;
    return err;
}

TEST_F(ContentDir, FieldsOfEveryKindLoad) {
    write("assets/sprites/Star.png", "not really a png");
    write("templates/Crate.json", R"({"root": {"name": "Crate"}})");
    ContentLibrary lib(root_);
    World w;
    // The order of the objects matters: A refers to /B/C and /D, which stand later in the text, so
    // references can be resolved only once the objects they name exist. The scene uses each form
    // of reference: "#a" by id, "/B/C" by path from the top, "." for the object itself and null
    // for none.
    std::string err = load(w, lib, R"({"objects": [
      {"name": "A", "id": "a", "tag": "Player", "layer": 3, "position": [1, 2, 3], "euler": [0, -90, 0],
       "components": [{"type": "Probe", "fields": {"label": "hero", "tick_interval": 2, "other": "/B/C",
                                                   "crew": ["#a", "/D", null], "numbers": [4, 5.0]}}]},
      {"name": "B", "children": [{"name": "C", "active": false,
        "components": [{"type": "Text", "fields": {"text": "hi", "color": "#ff000080", "font_size": 10}},
                       {"type": "Button", "enabled": false, "fields": {
                          "on_click": [{"target": "#a", "type": "Probe", "op": "Add", "arg": 7},
                                       {"target": "/A", "type": "Probe", "op": "Ping"}]}}]}]},
      {"name": "D", "components": [{"type": "Spawner", "fields": {"prefab": "Crate", "step": [0, 0, 1]}},
                                   {"type": "Probe", "fields": {"other": "."}}]}
    ]})");
    ASSERT_EQ(err, "");
    GameObject* a = w.find_path("/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    // The file says -90 and the angle reads back as the same turn in positive degrees: -90 + 360 =
    // 270.
    EXPECT_NEAR(a->transform().euler_angles().y, 270.0f, 1e-3);
    auto* p = a->get_component<Probe>();
    EXPECT_EQ(p->label, "hero");
    EXPECT_FLOAT_EQ(p->tick_interval, 2.0f);
    EXPECT_EQ(p->other.get(), w.find_path("/B/C"));
    ASSERT_EQ(p->crew.size(), 3u);
    // crew holds Probes, not objects, so "#a" must lead on from the object to the Probe on it,
    // which here is the very Probe that owns the list.
    EXPECT_EQ(p->crew[0].get(), p);
    EXPECT_EQ(p->crew[1].get(), w.find_path("/D")->get_component<Probe>());
    // A null entry keeps its place as an empty reference; it is not dropped, which is why the size
    // above is 3.
    EXPECT_FALSE(p->crew[2]);
    // 5.0 is accepted for an int because it has no fraction. The FractionForInt case below shows
    // 2.5 being refused.
    EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
    GameObject* c = w.find_path("/B/C");
    EXPECT_FALSE(c->active_self());
    EXPECT_EQ(c->get_component<Text>()->text, "hi");
    // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(c->get_component<Text>()->color.a, 128.0f / 255.0f, 1e-6);
    auto* button = c->get_component<Button>();
    EXPECT_FALSE(button->enabled());
    ASSERT_EQ(button->on_click.size(), 2u);
    // The bindings are run directly, without a click, so it does not matter that the button is
    // disabled and its object inactive. One targets A by id and the other by path; both must reach
    // the same Probe, giving total 0 + 7 = 7 and one ping.
    invoke_all(button->on_click);
    EXPECT_EQ(p->total, 7);
    EXPECT_EQ(p->pings, 1);
    auto* spawner = w.find_path("/D")->get_component<fixture::Spawner>();
    ASSERT_TRUE(spawner->prefab);
    EXPECT_EQ(spawner->prefab->name(), "Crate");
    EXPECT_EQ(w.find_path("/D")->get_component<Probe>()->other.get(), w.find_path("/D"));
}

// One refused scene. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The pointers are not owned; string literals outlive the tests.
struct BadScene {
    const char* name;
    const char* text;
    const char* message;  // the error must contain this
};

class BadScenes : public ContentDir, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, FailWithAMessageNamingFileObjectAndField) {
    const BadScene& c = GetParam();
    ContentLibrary lib(root_);
    World w;
    // A scene already there must be left as it was.
    ASSERT_EQ(load(w, lib, R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})"), "");
    // Taken after the good scene is in, so the count includes "Old". Comparing with it later shows
    // both that nothing was added and that nothing was removed.
    std::size_t before = w.object_count();
    std::string err = load(w, lib, c.text);
    EXPECT_NE(err.find(c.message), std::string::npos) << "error was: " << err;
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // error starts with the file name, not merely whether it contains it.
    EXPECT_EQ(err.rfind("test.json", 0), 0u) << err;
    EXPECT_EQ(w.object_count(), before);
    EXPECT_NE(w.find("Old"), nullptr);
    w.step(1.0 / 60);  // nothing half-built is left to run
}

// Each message is matched as a substring, so a case states just the part that matters: the
// object's path, the behaviour and field, or the array index. In Malformed the stray comma stands
// after the first line break, hence "test.json:2:". Indices count from 0: "three" is the third
// number and is reported as numbers[2]. Keep each scene wrong in one way only, or another error
// may be reported first and the expected text not found.
INSTANTIATE_TEST_SUITE_P(
    Loader, BadScenes,
    ::testing::Values(
        BadScene{"Malformed", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "test.json:2:"},
        BadScene{"NotAnObject", "[1, 2]", "a scene file holds an object"},
        BadScene{"UnknownTopKey", R"({"objects": [], "extra": 1})", "unknown key \"extra\""},
        BadScene{"NoName", R"({"objects": [{"tag": "x"}]})", "needs a \"name\""},
        BadScene{"UnknownObjectKey", R"({"objects": [{"name": "A", "positon": [0,0,0]}]})",
                 "/A: unknown key \"positon\""},
        BadScene{"BadPosition", R"({"objects": [{"name": "A", "position": [0, 0]}]})", "/A: \"position\": expected"},
        BadScene{"UnknownBehaviour", R"({"objects": [{"name": "A", "children": [{"name": "B",
                  "components": [{"type": "Nope"}]}]}]})",
                 "/A/B: unknown behaviour \"Nope\""},
        BadScene{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"lable": "x"}}]}]})",
                 "/A: Probe.lable: unknown field"},
        BadScene{"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"label": 3}}]}]})",
                 "/A: Probe.label: expected string, got int"},
        BadScene{"FractionForInt", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"total": 2.5}}]}]})",
                 "Probe.total: expected int, got float"},
        BadScene{"DanglingPath", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"other": "/Missing"}}]}]})",
                 "/A: Probe.other: dangling reference \"/Missing\""},
        BadScene{"DanglingId", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"other": "#ghost"}}]}]})",
                 "no object with id \"ghost\""},
        BadScene{"DuplicateId", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                 "/B: \"id\": \"x\" is used twice"},
        BadScene{"BindingUnknownOp", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
                  {"type": "Button", "fields": {"on_click": [{"target": "/A", "type": "Probe", "op": "Pong"}]}}]}]})",
                 "Button.on_click[0]: binding: Probe has no operation \"Pong\""},
        BadScene{"BindingMissingBehaviour", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
                  {"type": "Button", "fields": {"on_click": [{"target": "/A", "type": "Probe", "op": "Ping"}]}}]}]})",
                 "binding: no Probe on /A"},
        BadScene{"BindingArgForNoArgOp", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
                  {"type": "Button", "fields": {"on_click": [{"target": "/A", "type": "Probe", "op": "Ping", "arg": 1}]}}]}]})",
                 "takes no argument"},
        BadScene{"BindingWrongArg", R"({"objects": [{"name": "A", "components": [{"type": "Probe"},
                  {"type": "Button", "fields": {"on_click": [{"target": "/A", "type": "Probe", "op": "Add", "arg": "five"}]}}]}]})",
                 "binding argument: expected int, got string"},
        BadScene{"MissingTemplate", R"({"objects": [{"name": "A", "components": [{"type": "Spawner",
                  "fields": {"prefab": "Nothing"}}]}]})",
                 "Spawner.prefab: no template \"Nothing\""},
        BadScene{"ComponentRefWithoutComponent", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"buddy": "/B"}}]}, {"name": "B"}]})",
                 "/A: Probe.buddy: no Probe on /B"},
        BadScene{"WrongElement", R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                  "fields": {"numbers": [1, 2, "three"]}}]}]})",
                 "/A: Probe.numbers[2]: expected int, got string"},
        BadScene{"TransformFromData", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
                 "Transform: cannot be added from data"},
        BadScene{"ArrayElement", R"({"objects": [{"name": "A", "components": [{"type": "Button", "fields": {
                  "on_click": [{"target": "/A"}]}}]}]})",
                 "Button.on_click[0]: a binding needs"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path without a leading slash is looked up from the object that holds the component, so
// "Lid/Knob" can mean a different object in every copy of the template.
TEST_F(ContentDir, TemplatesSpawnWithRelativeReferences) {
    write("templates/Crate.json", R"({"root": {"name": "Crate", "components": [
        {"type": "Probe", "fields": {"other": "Lid/Knob"}}],
        "children": [{"name": "Lid", "children": [{"name": "Knob"}]}]}})");
    // The JSON is well formed and only the reference leads nowhere, so the template can still be
    // found by name; the fault is reported when a copy is made.
    write("templates/Broken.json", R"({"root": {"name": "Broken", "components": [{"type": "Probe",
        "fields": {"other": "Nowhere"}}]}})");
    ContentLibrary lib(root_);
    World w;
    auto crate = lib.find_template("Crate");
    ASSERT_TRUE(crate);
    GameObject* a = w.instantiate(*crate, Vec3(5, 0, 0), Quat::identity());
    // A second copy is needed to show that references are resolved per copy. With one alone, a
    // reference shared between copies would go unnoticed.
    GameObject* b = w.instantiate(*crate, Vec3(-5, 0, 0), Quat::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Created and enabled before instantiate returned.
    EXPECT_EQ(a->get_component<Probe>()->awakes, 1);
    EXPECT_EQ(a->get_component<Probe>()->enables, 1);
    EXPECT_EQ(a->get_component<Probe>()->other.get(), &a->transform().find("Lid/Knob")->game_object());
    EXPECT_NE(a->get_component<Probe>()->other.get(), b->get_component<Probe>()->other.get());
    EXPECT_EQ(b->transform().position(), Vec3(-5, 0, 0));

    auto broken = lib.find_template("Broken");
    std::size_t before = w.object_count();
    // A failed copy yields null and leaves no objects, as the count below checks. The reason goes
    // to the log, so callers must test the pointer and look there.
    EXPECT_EQ(w.instantiate(*broken, Vec3(), Quat::identity()), nullptr);
    EXPECT_EQ(w.object_count(), before);
    ASSERT_FALSE(w.log().lines().empty());
    EXPECT_NE(w.log().lines().back().text.find("Broken.json: /Broken: Probe.other: no object at \"Nowhere\""),
              std::string::npos)
        << w.log().lines().back().text;
}

TEST_F(ContentDir, ScenesLoadByNameAndIndexKeepingSurvivors) {
    // The position in this list is the scene's index, counted from 0, so load_scene(1) below means
    // "Second".
    write("build.json", R"({"scenes": ["First", "Second"]})");
    write("scenes/First.json", R"({"objects": [{"name": "Keeper", "survives": true,
        "components": [{"type": "Probe", "fields": {"label": "keeper"}}]},
        {"name": "Local", "components": [{"type": "Probe", "fields": {"label": "local"}}]}]})");
    write("scenes/Second.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Probe"}]}]})");
    ContentLibrary lib(root_);
    World w;
    w.set_scene_source(&lib);
    ASSERT_EQ(w.load_scene_now("First"), "");
    EXPECT_EQ(w.active_scene(), "First");
    // A Ref can be tested after its target is gone, which the checks below rely on. A raw pointer
    // to the Probe on "Local" would dangle once the scene changes.
    Ref<Probe> keeper(w.find("Keeper")->get_component<Probe>());
    Ref<Probe> local(w.find("Local")->get_component<Probe>());

    w.load_scene(1);
    EXPECT_TRUE(local);  // a plain load takes effect at the end of the frame
    w.step(1.0 / 60);
    EXPECT_EQ(w.active_scene(), "Second");
    EXPECT_FALSE(local);
    ASSERT_TRUE(keeper);
    // Being alive is not enough: a zero count shows that the survivor was never sent its destroy
    // moment during the change of scene.
    EXPECT_EQ(keeper->destroys, 0);
    EXPECT_NE(w.find("Fresh"), nullptr);

    // A missing scene leaves the current one alone and says why.
    w.load_scene("Third");
    w.step(1.0 / 60);
    EXPECT_EQ(w.active_scene(), "Second");
    EXPECT_NE(w.last_load_error().find("Third.json: no such scene"), std::string::npos);
    EXPECT_NE(w.find("Fresh"), nullptr);
    // Names are scene names, never paths.
    EXPECT_NE(w.load_scene_now("../build").find("is not a scene name"), std::string::npos);
}

// The info lines of the log, in order ("<label> <moment>" from Probe).
std::vector<std::string> said(World& w) {
    std::vector<std::string> out;
    // Other levels are skipped so that a test can compare the whole list exactly, without warnings
    // or errors in between.
    for (const auto& l : w.log().lines())
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

// Looks through every level, unlike said(), because load failures need not be info lines. It sees
// everything since the log was last cleared, so clear it first when older lines could match.
bool logged(World& w, const std::string& part) {
    for (const auto& l : w.log().lines())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(ContentDir, AFailedBuildKeepsTheOldSceneRunning) {
    write("scenes/Playing.json", R"({"objects": [
        {"name": "Keeper", "survives": true, "components": [{"type": "Probe", "fields": {"label": "keeper"}}]},
        {"name": "Ticker", "components": [{"type": "Probe", "fields": {"label": "ticker", "tick_interval": 0.1}}]}]})");
    // Both fail half-way: objects before the fault are built, the fault is
    // deep in the tree, and objects after it never come.
    write("scenes/BadField.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "Probe", "fields": {"label": "early"}}]},
        {"name": "Room", "children": [{"name": "Lamp", "components": [
            {"type": "Probe", "fields": {"label": "lamp", "total": "bright"}}]}]},
        {"name": "Late", "components": [{"type": "Probe", "fields": {"label": "late"}}]}]})");
    write("scenes/BadType.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "Probe", "fields": {"label": "early"}}]},
        {"name": "Room", "children": [{"name": "Lamp", "components": [{"type": "Lantern"}]}]},
        {"name": "Late", "components": [{"type": "Probe", "fields": {"label": "late"}}]}]})");
    write("scenes/Fine.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Probe",
        "fields": {"label": "fresh"}}]}]})");
    struct Scene {
        const char* name;
        const char* error;
    };
    // Two kinds of fault at the same depth: a known behaviour given a wrong value, and a behaviour
    // type that does not exist. Each must be reported with the path /Room/Lamp.
    const Scene scenes[] = {{"BadField", "BadField.json: /Room/Lamp: Probe.total: expected int, got string"},
                            {"BadType", "BadType.json: /Room/Lamp: unknown behaviour \"Lantern\""}};
    enum class How { Plain, Async, Now };
    // Two scenes times three ways to load make six runs. Each builds its own library and world, so
    // one run's log and last error cannot affect the next.
    const std::pair<How, const char*> hows[] = {{How::Plain, "plain"}, {How::Async, "async"}, {How::Now, "now"}};
    for (const auto& scene : scenes) {
        for (const auto& [how, how_name] : hows) {
            SCOPED_TRACE(std::string(scene.name) + ", " + how_name);
            ContentLibrary lib(root_);
            World w;
            w.set_scene_source(&lib);
            ASSERT_EQ(w.load_scene_now("Playing"), "");
            w.step(1.0 / 60);
            Ref<Probe> ticker(w.find("Ticker")->get_component<Probe>());
            ticker->start_sequence("Ticker");
            // Both the sequence and this call are still pending when the load fails: the three
            // steps below cover only 3/60 = 0.05 s, less than the 0.1 s tick and the 0.2 s delay.
            // They can finish only if the failed load leaves them alone.
            ticker->invoke("Ping", 0.2);
            const std::size_t objects = w.object_count();
            const int updates = ticker->updates;
            // Drops the lines written while "Playing" started, so that the checks below see only
            // what the failed load caused.
            w.log().clear();

            std::shared_ptr<AsyncLoad> op;
            std::string now_error;
            if (how == How::Plain) w.load_scene(scene.name);
            if (how == How::Async) op = w.load_scene_async(scene.name);
            if (how == How::Now) now_error = w.load_scene_now(scene.name);
            // A plain load takes effect at the end of a frame and an asynchronous one may take
            // several, so all three ways are given the same three frames. These count towards the
            // updates checked further down.
            for (int i = 0; i < 3; ++i) w.step(1.0 / 60);

            EXPECT_NE(w.last_load_error().find(scene.error), std::string::npos) << w.last_load_error();
            if (how == How::Now) {
                EXPECT_EQ(now_error, w.last_load_error());
            }
            if (how == How::Async) {
                EXPECT_TRUE(op->is_done());
                EXPECT_EQ(op->error(), w.last_load_error());
            }
            // load_scene_now hands its error back to the caller. The other two fail after the call
            // has returned, so the log line is required of them.
            if (how != How::Now) {
                EXPECT_TRUE(logged(w, std::string("Scene \"") + scene.name + "\" could not be loaded: "));
            }
            EXPECT_EQ(w.active_scene(), "Playing");
            EXPECT_EQ(w.object_count(), objects);
            // Nothing of the new scene ran a moment, nothing of the old one ended.
            for (const auto& line : said(w)) {
                // "Early" was built before the fault was met. A line with its label would mean
                // that it had been activated before the whole scene was known to be good.
                EXPECT_EQ(line.find("early"), std::string::npos) << line;
                EXPECT_EQ(line.find("disable"), std::string::npos) << line;
                EXPECT_EQ(line.find("destroy"), std::string::npos) << line;
            }
            // The old scene still plays: frames, its sequence, its timed call.
            ASSERT_TRUE(ticker);
            for (int i = 0; i < 20; ++i) w.step(1.0 / 60);
            // 3 steps during the load and 20 after it make 23: not one frame was lost. Together
            // they are about 0.38 s, enough for the 0.2 s call and for at least two ticks 0.1 s
            // apart.
            EXPECT_EQ(ticker->updates, updates + 23);
            EXPECT_GE(ticker->ticks, 2);
            EXPECT_EQ(ticker->pings, 1);
            // Keeper stands first in the file and took the place when "Playing" woke. No Probe of
            // the failed scene may have taken it over.
            EXPECT_EQ(Probe::instance.get(), w.find("Keeper")->get_component<Probe>());

            // And a good scene after it replaces the old one as usual.
            ASSERT_EQ(w.load_scene_now("Fine"), "");
            EXPECT_FALSE(ticker);
            EXPECT_NE(w.find("Fresh"), nullptr);
            EXPECT_NE(w.find("Keeper"), nullptr);
            // A load that succeeds clears the last error, so the text always belongs to the latest
            // attempt.
            EXPECT_EQ(w.last_load_error(), "");
        }
    }
}

TEST_F(ContentDir, TheOldSceneEndsBeforeTheNewOneWakesSoRegistrationsMove) {
    write("scenes/Before.json", R"({"objects": [
        {"name": "Old", "components": [{"type": "Probe", "fields": {"label": "old"}}]},
        {"name": "Keeper", "survives": true, "components": [{"type": "Probe", "fields": {"label": "keeper"}}]}]})");
    write("scenes/After.json", R"({"objects": [
        {"name": "New", "components": [{"type": "Probe", "fields": {"label": "new"}}]}]})");
    ContentLibrary lib(root_);
    World w;
    w.set_scene_source(&lib);
    ASSERT_EQ(w.load_scene_now("Before"), "");
    // "Old" comes before "Keeper" in the file, so it registers first and Keeper, though it
    // survives the change, does not hold the place.
    EXPECT_EQ(Probe::instance->label, "old");
    w.step(1.0 / 60);
    w.log().clear();
    w.load_scene("After");
    w.step(1.0 / 60);
    // The first step ends with the change of scene; the second gives the new behaviour a frame to
    // start in. The list below ends with "new start", so both are needed.
    w.step(1.0 / 60);
    // First-wins: the old scene's registration cleared as it went, so the
    // new scene's behaviour takes the place.
    ASSERT_TRUE(Probe::instance);
    EXPECT_EQ(Probe::instance->label, "new");
    // The exact list also shows that the survivor had no moment of its own: there is no "keeper"
    // line.
    EXPECT_EQ(said(w), (std::vector<std::string>{"old disable", "old destroy", "new awake", "new enable",
                                                 "new start"}));
}

// Waits for an asynchronous load, as a loading panel does.
class Loader : public Behaviour {
public:
    // One sample for each frame spent waiting. None is taken once the load is done, so the last
    // one stays below 1.
    std::vector<float> progress;
    bool done = false;
    // The name is taken by value because the sequence outlives the call that starts it. A
    // reference to the caller's temporary string would dangle after the first wait.
    Sequence Load(std::string scene) {
        auto op = world().load_scene_async(scene);
        while (!op->is_done()) {
            progress.push_back(op->progress());
            // Gives control back to the world, whose steps move the load forward. Without it the
            // loop would spin for ever inside a single frame.
            co_await next_frame();
        }
        done = true;
    }
};

TEST_F(ContentDir, AsynchronousLoadReportsProgressAndKeepsItsSurvivingCaller) {
    write("scenes/Next.json", R"({"objects": [{"name": "Arrived"}]})");
    ContentLibrary lib(root_);
    World w;
    w.set_scene_source(&lib);
    GameObject& carrier = w.create_object("Carrier");
    // The load replaces the scene this object lives in. Unless it survives, the sequence would be
    // destroyed with it before it could set done.
    carrier.dont_destroy_on_load();
    auto* loader = carrier.add_component<Loader>();
    loader->start_sequence(loader->Load("Next"));
    // Bounded, so a load that never finishes fails the check below instead of hanging the test.
    for (int i = 0; i < 5 && !loader->done; ++i) w.step(1.0 / 60);
    EXPECT_TRUE(loader->done);
    EXPECT_EQ(w.active_scene(), "Next");
    EXPECT_NE(w.find("Arrived"), nullptr);
    // At least two samples are needed to see progress move: the first must be 0 and the last
    // strictly between 0 and 1.
    ASSERT_GE(loader->progress.size(), 2u);
    EXPECT_FLOAT_EQ(loader->progress.front(), 0.0f);
    EXPECT_GT(loader->progress.back(), 0.0f);
    EXPECT_LT(loader->progress.back(), 1.0f);
}

TEST_F(ContentDir, BuildListErrorsAreReported) {
    write("build.json", R"({"scenes": ["A", 3]})");
    ContentLibrary lib(root_);
    EXPECT_NE(lib.error().find("build.json: \"scenes\"[1]: expected a scene name"), std::string::npos) << lib.error();
    // One bad entry empties the whole list, the valid "A" included. Keeping only the good names
    // would shift the indices that load_scene(int) uses.
    EXPECT_TRUE(lib.build_list().empty());
}

}  // namespace
