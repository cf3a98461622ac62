// Audio sources against the headless mixer: how long a clip plays, loops,
// one-shots over a clip, the global volume, and what stops a source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/audio/tracking_mixer.hpp"
#include "engine/data/content.hpp"
#include "engine/reflect/registry.hpp"

namespace {

using namespace engine;

// Steps a World in frames of 1/60 s and checks audio sources through the voices a tracking mixer
// lists, so no sound device is needed. A test makes a tone of known length, hands it to a source,
// plays it, runs a number of frames and then asks both the source and the mixer what still sounds.
// Voices are found by clip name, which is why the tones carry distinct names wherever a test must
// tell them apart. Lengths are chosen to end on whole frames, so an end can be checked to the
// exact frame.
constexpr double kFrame = 1.0 / 60.0;

// The name given here is what voice_of() and playing_count() look for later. Only length and rate
// are set; the other tone settings keep their defaults.
AssetRef<AudioClip> tone(const std::string& name, double seconds) {
    ToneDesc d;
    d.length = seconds;
    d.sample_rate = 8000;
    return AssetRef<AudioClip>(generate_clip(name, d));
}

class AudioTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so registration has to bear being repeated within one
    // process.
    void SetUp() override { register_audio_types(); }

    // A source that does not start by itself.
    AudioSource& source(const std::string& name, AssetRef<AudioClip> clip, bool loop = false) {
        GameObject& g = w.create_object(name);
        auto* s = g.add_component<AudioSource>();
        // Leaves the moment of play() to the test. The flag counts again when a source is enabled,
        // which one test below uses by setting it back to true.
        s->play_on_awake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        return *s;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) w.step(kFrame);
    }
    // This is the system's own tracking mixer. It stays reachable after set_mixer() has put
    // another one in charge, and is then expected to be empty.
    TrackingMixer& mixer() { return w.system<AudioSystem>().tracking(); }

    World w;
};

// One pitch and the frame at which a 0.5 s clip must have ended: 0.5 / pitch * 60, so pitch 2
// gives 15.
struct Duration {
    float pitch;
    int frames;  // the first frame at which it no longer plays
};
void PrintTo(const Duration& d, std::ostream* os) { *os << "pitch " << d.pitch; }

// Joins the parameter to a fixture that is already a Test, as BadSoundFile does for the content
// tests.
class ClipDuration : public AudioTest, public ::testing::WithParamInterface<Duration> {};

TEST_P(ClipDuration, PlaysUntilItsLengthOverPitchHasElapsed) {
    AudioSource& s = source("Sfx", tone("Beep", 0.5));
    s.set_pitch(GetParam().pitch);
    s.play();
    EXPECT_TRUE(s.is_playing());
    // Stops one frame short. At pitch 1 that is 29/60 = 0.483 s, still inside the clip; the next
    // step reaches 0.5 s and must end it in that same frame, for the source and the mixer alike.
    run(GetParam().frames - 1);
    EXPECT_TRUE(s.is_playing()) << "ended a frame early";
    EXPECT_EQ(mixer().playing_count("Beep"), 1);
    run(1);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(mixer().playing_count("Beep"), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, ClipDuration,
                         ::testing::Values(Duration{1.0f, 30}, Duration{2.0f, 15}, Duration{0.5f, 60}));

TEST_F(AudioTest, ALoopKeepsPlayingAndItsTimeWraps) {
    AudioSource& s = source("Music", tone("Theme", 0.5), true);
    s.play();
    run(100);
    EXPECT_TRUE(s.is_playing());
    // 100 frames are 1.667 s, three full passes of 0.5 s plus 0.167 s into the fourth.
    EXPECT_NEAR(s.time(), 100 * kFrame - 1.5, 1e-9);
    ASSERT_NE(mixer().voice_of("Theme"), nullptr);
    EXPECT_TRUE(mixer().voice_of("Theme")->loop);
}

TEST_F(AudioTest, SoundRunsOnRealTimeSoTimeScaleZeroDoesNotStopIt) {
    AudioSource& s = source("Sfx", tone("Beep", 0.5));
    // With game time frozen the clip must still end at frame 30, exactly as it does at normal
    // speed.
    w.set_time_scale(0);
    s.play();
    run(29);
    EXPECT_TRUE(s.is_playing());
    run(1);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, AOneShotPlaysOverTheClipWithoutInterruptingIt) {
    AudioSource& s = source("Robot", tone("Engine", 1.0), true);
    s.set_volume(0.8f);
    s.play();
    run(6);
    // Keeps the id, because a restarted clip would look the same by name but be a new voice.
    VoiceId engine = mixer().voice_of("Engine")->id;
    s.play_one_shot(tone("Click", 0.1), 0.5f);
    ASSERT_EQ(mixer().voices().size(), 2u);
    // The scale of a one-shot multiplies the volume of its source: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(mixer().voice_of("Click")->volume, 0.4f);
    // The source loops, but its one-shots must not inherit that.
    EXPECT_FALSE(mixer().voice_of("Click")->loop);
    // The click lasts 0.1 s, which is 6 frames, so it ends here while the engine has reached frame
    // 12.
    run(6);
    EXPECT_EQ(mixer().playing_count("Click"), 0);
    ASSERT_NE(mixer().voice_of("Engine"), nullptr);
    EXPECT_EQ(mixer().voice_of("Engine")->id, engine) << "the clip was restarted";
    EXPECT_NEAR(s.time(), 12 * kFrame, 1e-9);
    EXPECT_TRUE(s.is_playing());
    // And a one-shot alone counts as playing.
    AudioSource& quiet = source("Quiet", AssetRef<AudioClip>());
    quiet.play_one_shot(tone("Step", 0.2));
    EXPECT_TRUE(quiet.is_playing());
}

TEST_F(AudioTest, PlayAgainRestartsTheClipButLeavesOneShots) {
    AudioSource& s = source("Sfx", tone("Beep", 1.0));
    s.play();
    s.play_one_shot(tone("Boom", 1.0));
    run(30);
    // Halfway through both clips, play() must replace the voice of the clip: time returns to 0 and
    // there is one Beep, not two. Boom belongs to the same source and carries on.
    s.play();
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(mixer().playing_count("Beep"), 1);
    EXPECT_EQ(mixer().playing_count("Boom"), 1);
}

TEST_F(AudioTest, TheGlobalVolumeAndMuteReachEveryVoice) {
    AudioSource& s = source("Music", tone("Theme", 2.0), true);
    s.set_volume(0.5f);
    s.play();
    s.play_one_shot(tone("Click", 1.0), 0.5f);
    audio::set_global_volume(0.5f);
    EXPECT_FLOAT_EQ(audio::global_volume(), 0.5f);
    // A voice sounds at source volume times global volume, times its scale for a one-shot: 0.5 *
    // 0.5 = 0.25 here and 0.5 * 0.5 * 0.5 = 0.125 for the click. Both voices were running before
    // the global volume changed, so the change must reach them too.
    EXPECT_FLOAT_EQ(mixer().voice_of("Theme")->volume, 0.25f);
    EXPECT_FLOAT_EQ(mixer().voice_of("Click")->volume, 0.125f);
    // A source started while the game is silenced plays silently, and is heard once the volume returns.
    audio::set_global_volume(0);
    AudioSource& failed = source("Failed", tone("Lost", 2.0));
    failed.play();
    EXPECT_FLOAT_EQ(mixer().voice_of("Lost")->volume, 0.0f);
    audio::set_global_volume(1);
    // The silent start kept its voice; a source that skipped playing at volume 0 would leave
    // nothing here to turn up.
    EXPECT_FLOAT_EQ(mixer().voice_of("Lost")->volume, 1.0f);
    EXPECT_FLOAT_EQ(mixer().voice_of("Theme")->volume, 0.5f);
    // Mute covers the one-shots of the source as well as its clip.
    s.set_mute(true);
    EXPECT_FLOAT_EQ(mixer().voice_of("Theme")->volume, 0.0f);
    EXPECT_FLOAT_EQ(mixer().voice_of("Click")->volume, 0.0f);
    s.set_mute(false);
    s.set_volume(0);
    EXPECT_FLOAT_EQ(mixer().voice_of("Theme")->volume, 0.0f);
    EXPECT_TRUE(s.is_playing()) << "volume 0 is not stopped";
    // Values above 1 are clamped to 1, which also leaves the global volume at full when the test
    // ends.
    audio::set_global_volume(7);
    EXPECT_FLOAT_EQ(audio::global_volume(), 1.0f);
}

TEST_F(AudioTest, StopDisableAndDeactivateSilenceEverything) {
    AudioSource& a = source("A", tone("Theme", 2.0), true);
    AudioSource& b = source("B", tone("Theme", 2.0), true);
    AudioSource& c = source("C", tone("Theme", 2.0), true);
    // Three sources with a loop and a one-shot each make six voices. One source is then stopped,
    // one disabled and one has its object deactivated. The clips share names, so the check at the
    // end is that no voice remains.
    for (AudioSource* s : {&a, &b, &c}) {
        s->play();
        s->play_one_shot(tone("Click", 1.0));
    }
    a.stop();
    b.set_enabled(false);
    c.game_object().set_active(false);
    for (AudioSource* s : {&a, &b, &c}) EXPECT_FALSE(s->is_playing()) << s->game_object().name();
    EXPECT_TRUE(mixer().voices().empty());
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndAStoppedSourceCannotPlay) {
    AudioSource& s = source("Tick", tone("Tick", 1.0), true);
    s.set_enabled(false);
    // On a disabled source play() does nothing but log a warning that names the object.
    s.play();
    EXPECT_FALSE(s.is_playing());
    bool warned = false;
    for (auto& l : w.log().lines()) warned = warned || l.text.find("/Tick: play() ignored") != std::string::npos;
    EXPECT_TRUE(warned);
    s.play_on_awake = true;
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing());
    // Turning the object off and on again enables the source anew, so play_on_awake starts the
    // clip from 0 rather than resuming it.
    s.game_object().set_active(false);
    s.game_object().set_active(true);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioTest, PausedTimeDoesNotCount) {
    AudioSource& s = source("Sfx", tone("Beep", 0.5));
    s.play();
    run(10);
    s.pause();
    EXPECT_FALSE(s.is_playing());
    // A paused voice stays listed in the mixer with its flag set, unlike a stopped one, which is
    // removed.
    EXPECT_TRUE(mixer().voice_of("Beep")->paused);
    run(100);
    EXPECT_NEAR(s.time(), 10 * kFrame, 1e-9);
    s.unpause();
    // 10 frames before the pause and 19 after make 29, one short of the 30 the clip lasts; the 100
    // paused frames add nothing.
    run(19);
    EXPECT_TRUE(s.is_playing());
    run(1);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, AClipAtAPointPlaysOnceWithoutASource) {
    audio::play_clip_at_point(tone("Splash", 0.25), {0, 0, 0}, 1.0f);
    EXPECT_EQ(mixer().playing_count("Splash"), 1);
    run(15);
    EXPECT_EQ(mixer().playing_count("Splash"), 0);
    // The voice is gone after 15 frames, but the history of started clips still has its name.
    EXPECT_EQ(mixer().started(), (std::vector<std::string>{"Splash"}));
}

// Every shot of a long fight starts a voice: the history keeps the newest
// starts in order and stays bounded however long the game runs.
TEST(TrackingMixerHistory, KeepsTheNewestStartsAndStaysBounded) {
    TrackingMixer m;
    auto clip = generate_clip("Shot", ToneDesc{});
    // The extra 7 keep the count from being a multiple of the limit, so the history is looked at
    // partway between limits.
    const std::size_t n = 10 * TrackingMixer::kMaxHistory + 7;
    for (std::size_t i = 0; i < n; ++i) {
        VoiceStart v;
        v.clip = clip;
        m.start_voice(i + 1, v);
        m.stop_voice(i + 1);
    }
    // The history may grow past kMaxHistory but must stay below twice that, and whatever was let
    // go is counted, so kept plus dropped equals the number of starts.
    EXPECT_GE(m.started().size(), TrackingMixer::kMaxHistory);
    EXPECT_LT(m.started().size(), 2 * TrackingMixer::kMaxHistory);
    EXPECT_EQ(m.started().size() + m.dropped_history(), n);
    EXPECT_TRUE(m.voices().empty());
}

TEST_F(AudioTest, AnotherMixerTakesOverWhatPlays) {
    AudioSource& s = source("Music", tone("Theme", 2.0), true);
    s.play();
    run(30);
    TrackingMixer device;
    w.system<AudioSystem>().set_mixer(&device);
    EXPECT_TRUE(mixer().voices().empty());
    ASSERT_NE(device.voice_of("Theme"), nullptr);
    // 30 frames have played, so the new mixer is told to begin 0.5 s into the clip instead of at
    // its start.
    EXPECT_NEAR(device.voice_of("Theme")->start_position, 0.5, 1e-9);
    s.stop();
    EXPECT_TRUE(device.voices().empty());
    // The device is a local and the world belongs to the fixture and lives longer, so the system
    // must let go of the pointer before this function returns.
    w.system<AudioSystem>().set_mixer(nullptr);
}

TEST_F(AudioTest, ASceneSourceWithPlayOnAwakeStartsWhenLoaded) {
    auto root = std::filesystem::temp_directory_path() /
                ("mechcity-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root / "assets" / "sounds");
    std::ofstream(root / "assets" / "sounds" / "bgm.json") << R"({"tone": 220, "length": 3})";
    ContentLibrary lib(root);
    std::vector<GameObject*> roots;
    std::string err = lib.build_scene_text(w, "level.json", R"({"objects": [
        {"name": "bgMusic", "components": [{"type": "AudioSource",
            "fields": {"clip": "bgm", "loop": true, "volume": 0.3}}]},
        {"name": "_click", "components": [{"type": "AudioSource", "fields": {"clip": "bgm", "play_on_awake": false}}]}]})",
                                           roots);
    // Comes before the assertions, so a failed one cannot leave the folder behind. The objects are
    // activated only afterwards, so the clip must play without its file.
    std::filesystem::remove_all(root);
    ASSERT_EQ(err, "");
    w.activate_built(roots);
    ASSERT_NE(mixer().voice_of("bgm"), nullptr);
    // Both objects use the same clip, so a count of 1 shows that only bgMusic, which leaves
    // play_on_awake at its default, started by itself.
    EXPECT_EQ(mixer().playing_count("bgm"), 1);
    EXPECT_FLOAT_EQ(mixer().voice_of("bgm")->volume, 0.3f);
    GameObject* click = w.find("_click");
    // The result is the number of receivers: the source answers to the operation name "Play".
    EXPECT_EQ(send_message(*click, "Play"), 1);
    EXPECT_TRUE(click->get_component<AudioSource>()->is_playing());
}

}  // namespace
