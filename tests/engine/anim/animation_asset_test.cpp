// Animation files in a content folder: what loads, how scenes use them, and
// how bad files are reported (file and field named).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/data/content.hpp"
#include "tests/engine/anim/anim_test_support.hpp"

namespace {

using namespace engine;
using namespace animtest;

// Writes animation files into a temporary content folder and loads them through a ContentLibrary,
// either by asset name or through a scene text that refers to them. The fixture makes the folder,
// and each test writes its files there before it builds its library. Good files are followed into
// a running World, where the robot's state machine and the panel's clip are played. Bad files must
// be refused with a message that leads to the file and the field, and the table of broken texts
// reuses the same fixture through a parameterised subclass.
class AnimContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene texts name component types such as `AnimTest_EventLog`, which have to be
        // registered before a scene is built.
        register_types();
        // The test's name keeps the folders of different tests apart. For a table row that name
        // ends in a slash and an index, so root_ is then a folder inside another one and each row
        // gets its own.
        root_ = std::filesystem::temp_directory_path() /
                ("mechcity-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and name can come up again, so files left by an interrupted run are
        // cleared first. A folder that does not exist is no error here.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        // An output file stream does not create folders, so write() depends on this one being
        // there.
        std::filesystem::create_directories(root_ / "assets" / "animations");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // library reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    // Builds a scene straight from text and returns the error, empty on success. "level.json" is
    // no file on disk but the name that error messages give the scene.
    std::string load(World& w, ContentLibrary& lib, const std::string& text) {
        std::vector<GameObject*> roots;
        std::string err = lib.build_scene_text(w, "level.json", text, roots);
        // Building and activating are separate steps: the objects are activated once the whole
        // scene has been built without an error.
        if (err.empty()) w.activate_built(roots);
        return err;
    }
    std::filesystem::path root_;
};

// The event falls on frame 12 when played from frame 0: 0.2 s x 60 frames a second. With its
// argument of 3, EventLog records it as "Count3@12".
const char* kAttackClip = R"({"length": 0.5, "events": [{"time": 0.2, "op": "Count", "arg": 3}]})";

// Attack takes its clip from another file, so MagicBall.json has to be written beside any file
// that holds this text. Idle is listed second and carries its clip inline, so the `default` entry
// matters. The trigger can start Attack from any state, and the exit time of 1 is counted in clip
// lengths, which brings the robot back to Idle after 0.5 s.
const char* kRobotController = R"({
  "parameters": [{"name": "Fireball", "type": "trigger"}],
  "layers": [{"name": "Base", "default": "Idle", "states": [
    {"name": "Attack", "clip": "MagicBall", "transitions": [{"to": "Idle", "exit_time": 1}]},
    {"name": "Idle", "clip": {"length": 1, "loop": true}}],
   "any_state": [{"to": "Attack", "conditions": [{"param": "Fireball"}]}]}]})";

// Follows one clip file along two routes: as the Attack state of a controller that a scene names,
// and as an entry in the clip list of an Animation.
TEST_F(AnimContent, ScenesUseControllersAndClipsByName) {
    write("assets/animations/MagicBall.json", kAttackClip);
    write("assets/animations/Robot.json", kRobotController);
    ContentLibrary lib(root_);
    World w;
    ASSERT_EQ(load(w, lib, R"({"objects": [
        {"name": "Robot", "components": [{"type": "AnimTest_EventLog"},
                                         {"type": "Animator", "fields": {"controller": "Robot", "speed": 1}}]},
        {"name": "powerPanel", "components": [{"type": "Animation", "fields": {
            "clips": ["MagicBall"], "play_automatically": false}}]}]})"),
              "");
    GameObject* robot = w.find("Robot");
    auto* anim = robot->get_component<Animator>();
    ASSERT_TRUE(anim->controller());
    // Shows that `default` is honoured, since Attack comes first in the list of states.
    EXPECT_EQ(anim->current_state(), "Idle");
    // The way a button or another behaviour reaches it by name.
    EXPECT_EQ(send_message(*robot, "SetTrigger", Value("Fireball")), 1);
    // 12 frames are 0.2 s, just enough to reach the clip's event while Attack, 30 frames long, is
    // still running.
    run_frames(w, 12);
    EXPECT_EQ(anim->current_state(), "Attack");
    // Comparing the whole list also proves that the event fired once and that no other operation
    // was called.
    EXPECT_EQ(robot->get_component<EventLog>()->calls, (std::vector<std::string>{"Count3@12"}));
    // 32 frames in all, about 0.53 s, which is past the end of the 0.5 s clip, so the exit
    // transition has been taken.
    run_frames(w, 20);
    EXPECT_EQ(anim->current_state(), "Idle");

    auto* panel = w.find("powerPanel")->get_component<Animation>();
    // The panel has lived through the same 32 frames, so this shows that `play_automatically:
    // false` from the scene text was applied.
    EXPECT_FALSE(panel->is_playing());
    EXPECT_EQ(send_message(*w.find("powerPanel"), "Play", Value("MagicBall")), 1);
    EXPECT_TRUE(panel->is_playing("MagicBall"));
}

struct BadFile {
    // Owned text rather than a pointer, because some rows build theirs with state_with().
    std::string text;
    const char* error;  // what the message must contain after the file's path
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadFile's namespace. It
// makes a row show up as its expected message instead of a dump of the struct.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.error; }

// AnimContent already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class BadAnimationFile : public AnimContent, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadAnimationFile, IsRefusedNamingTheFileAndTheField) {
    // Two good files for the rows to refer to: one uses the controller "Ctl" where a clip belongs,
    // and Ctl itself needs MagicBall. Another row names "Bad", the very file being loaded.
    write("assets/animations/MagicBall.json", kAttackClip);
    write("assets/animations/Ctl.json", kRobotController);
    write("assets/animations/Bad.json", GetParam().text);
    ContentLibrary lib(root_);
    std::string err;
    EXPECT_EQ(lib.find_asset(AssetKind::Animation, "Bad", &err), nullptr);
    std::string file = (root_ / "assets" / "animations" / "Bad.json").string();
    // With a start position of 0, rfind can match at index 0 alone, so this asks whether the
    // message begins with the file's path.
    EXPECT_EQ(err.rfind(file + ":", 0), 0u) << err;
    // Searched for anywhere after that, as many rows give just the tail of the field's path, such
    // as "conditions[0]: give one test".
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
}

// A one-state controller around a transition.
std::string state_with(const std::string& transition) {
    // Declares a bool, a trigger and an int for conditions to test, and a state B so that `"to":
    // "B"` resolves and the fault under test is the one reported. The layer is left unnamed, and
    // messages then call it "Base".
    return R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "t", "type": "trigger"},
                              {"name": "n", "type": "int"}],
               "layers": [{"states": [{"name": "A", "transitions": [)" +
           transition + R"(]}, {"name": "B"}]}]})";
}

// Indices in the messages count from 0: with two states named "A" it is states[1] that is
// reported, and with key times 0.5 then 0.2 it is keys[1]. The rows also fix where `exit_time`
// belongs: a state's transition needs it or some conditions, while under `any_state` it is an
// unknown field.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAnimationFile,
    ::testing::Values(
        BadFile{R"({"layers": [)", "malformed JSON"},
        BadFile{R"([1, 2])", "expected an object"},
        BadFile{R"({"states": []})", "expected a controller (with \"layers\") or a clip (with \"length\")"},
        BadFile{R"({"layers": []})", "layers: needs at least one layer"},
        BadFile{R"({"layers": [{"weight": 2, "states": [{"name": "A"}]}]})", "layers[0].weight: must be from 0 to 1"},
        BadFile{R"({"layers": [{"default": "Z", "states": [{"name": "A"}]}]})",
                "layers[0].default: no state \"Z\" in layer \"Base\""},
        BadFile{R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
                "layers[0].states[1].name: a second state named \"A\""},
        BadFile{R"({"layers": [{"states": [{"name": "A", "clip": {"loop": true}}]}]})",
                "layers[0].states[0].clip.length: missing"},
        BadFile{R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1,
                    "events": [{"time": 1.5, "op": "Hit"}]}}]}]})",
                "layers[0].states[0].clip.events[0].time: must be from 0 to 1"},
        BadFile{R"({"layers": [{"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 0.5}]}}]}]})",
                "clip.events[0].op: missing"},
        BadFile{R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})",
                "layers[0].states[0].clip: no animation \"Nope\""},
        BadFile{R"({"layers": [{"states": [{"name": "A", "clip": "Ctl"}]}]})", "\"Ctl\" is a controller, not a clip"},
        BadFile{R"({"layers": [{"states": [{"name": "A", "clip": "Bad"}]}]})", "\"Bad\" is this controller"},
        BadFile{R"({"parameters": [{"name": "x", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})",
                "parameters[0].type: expected \"bool\", \"trigger\", \"int\" or \"float\", got \"double\""},
        BadFile{R"({"parameters": [{"name": "x", "type": "int", "default": 1.5}], "layers": [{"states": [{"name": "A"}]}]})",
                "parameters[0].default: expected a whole number"},
        BadFile{state_with(R"({"to": "Rnu", "conditions": [{"param": "b", "is": true}]})"),
                "layers[0].states[0].transitions[0].to: no state \"Rnu\" in layer \"Base\""},
        BadFile{state_with(R"({"to": "B", "exit_tme": 1})"), "layers[0].states[0].transitions[0].exit_tme: unknown field"},
        BadFile{state_with(R"({"to": "B"})"), "transitions[0]: a transition needs conditions or an exit_time"},
        BadFile{state_with(R"({"to": "B", "conditions": [{"param": "Go"}]})"),
                "transitions[0].conditions[0].param: no parameter \"Go\""},
        BadFile{state_with(R"({"to": "B", "conditions": [{"param": "b", "greater": 1}]})"),
                "conditions[0].is: \"b\" is a bool: expected \"is\": true or false"},
        BadFile{state_with(R"({"to": "B", "conditions": [{"param": "t", "is": true}]})"),
                "conditions[0]: \"t\" is a trigger: a trigger condition has no test"},
        BadFile{state_with(R"({"to": "B", "conditions": [{"param": "n"}]})"),
                "conditions[0]: \"n\" is a int: expected \"greater\", \"less\", \"equals\" or \"not_equals\""},
        BadFile{state_with(R"({"to": "B", "conditions": [{"param": "n", "less": 1, "greater": 0}]})"),
                "conditions[0]: give one test"},
        BadFile{R"({"layers": [{"states": [{"name": "A"}], "any_state": [{"to": "A", "exit_time": 1}]}]})",
                "layers[0].any_state[0].exit_time: unknown field"},
        BadFile{R"({"length": 1, "curves": [{"property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
                "curves[0].property: expected \"position\", \"rotation\" or \"scale\", got \"colour\""},
        BadFile{R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 0.5, "value": [1, 1, 1]},
                                                                         {"time": 0.2, "value": [2, 2, 2]}]}]})",
                "curves[0].keys[1].time: keys must be in time order"},
        BadFile{R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
                "curves[0].keys[0].value: expected [x, y, z]"}));

// The fault sits in the controller's file but shows up while a scene is built, so the message has
// to lead through both: scene, object and field first, then the asset's file and the field inside
// it.
TEST_F(AnimContent, ASceneNamingABadControllerFailsWithBothPlacesNamed) {
    // Well-formed JSON with a number where one is expected; it is the range that is wrong.
    write("assets/animations/Robot.json", R"({"layers": [{"states": [{"name": "A", "speed": -1}]}]})");
    ContentLibrary lib(root_);
    World w;
    std::string err = load(w, lib, R"({"objects": [{"name": "Robot",
        "components": [{"type": "Animator", "fields": {"controller": "Robot"}}]}]})");
    EXPECT_NE(err.find("level.json"), std::string::npos) << err;
    EXPECT_NE(err.find("/Robot"), std::string::npos) << err;
    EXPECT_NE(err.find("controller"), std::string::npos) << err;
    EXPECT_NE(err.find("Robot.json: layers[0].states[0].speed: must be at least 0"), std::string::npos) << err;
}

// The clip file is good and its name resolves; it is refused for being the wrong kind of animation
// asset for the field. The checks ask for the field and the object and leave the wording open.
TEST_F(AnimContent, AClipGivenForAControllerIsAFieldTypeError) {
    write("assets/animations/MagicBall.json", kAttackClip);
    ContentLibrary lib(root_);
    World w;
    std::string err = load(w, lib, R"({"objects": [{"name": "Robot",
        "components": [{"type": "Animator", "fields": {"controller": "MagicBall"}}]}]})");
    EXPECT_NE(err.find("controller"), std::string::npos) << err;
    EXPECT_NE(err.find("/Robot"), std::string::npos) << err;
}

}  // namespace
