// The device mixer: voices at their volume, resampled by rate and pitch,
// looping or ending, paused, and stopped whenever the engine says so.
#include "frontend/voice_mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AudioClip;
using engine::VoiceStart;

// A clip whose every sample is `level` (a fraction of full scale).
std::shared_ptr<const AudioClip> flat(int frames, int rate, float level, int channels = 1) {
    // Samples of all channels lie in one interleaved run. The cast cuts off the fraction, so 0.5
    // is stored as 16383 and reads back slightly low, which the tolerances allow for.
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames * channels), static_cast<std::int16_t>(level * 32767));
    return std::make_shared<AudioClip>("flat", std::move(s), rate, channels);
}

// Frames until the output falls silent, within `limit`.
std::size_t audible_frames(frontend::VoiceMixer& m, std::size_t limit) {
    // The mixer writes interleaved stereo, two floats per frame, whatever the clip's channel
    // count.
    std::vector<float> out(limit * 2);
    m.mix(out.data(), limit);
    // Only the left channel is read, and counting ends at the first quiet frame, so a gap counts
    // as the end. The mix above has still moved the voices on by the full limit.
    std::size_t n = 0;
    while (n < limit && std::fabs(out[n * 2]) > 1e-4f) ++n;
    return n;
}

TEST(VoiceMixer, VolumeScalesTheSamples) {
    frontend::VoiceMixer m(1000);
    // A clip level of 0.5 at volume 0.5 gives 0.25.
    m.start_voice(1, VoiceStart{flat(100, 1000, 0.5f), 0.5f});
    float out[8];
    m.mix(out, 4);
    for (float s : out) EXPECT_NEAR(s, 0.25f, 1e-3f);
    // The change reaches a voice that is already playing. Only 4 of its 100 frames have been used,
    // so the silence comes from the volume and not from the clip's end.
    m.set_voice_volume(1, 0);
    m.mix(out, 4);
    for (float s : out) EXPECT_EQ(s, 0);
}

struct LengthCase {
    int clip_rate;
    int output_rate;
    float pitch;
    // Works out as 100 * output_rate / clip_rate / pitch: from 22050 to 44100 Hz at pitch 1 that
    // is 200, and at equal rates with pitch 2 it is 50.
    std::size_t heard;  // output frames for a clip of 100 frames
};
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.clip_rate << " Hz to " << c.output_rate << " Hz at pitch " << c.pitch;
}
class Length : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Length, FollowsRateAndPitch) {
    frontend::VoiceMixer m(GetParam().output_rate);
    m.start_voice(1, VoiceStart{flat(100, GetParam().clip_rate, 0.5f), 1, GetParam().pitch});
    // The limit of 1000 is well past the longest case, 200 frames, so the voice runs out within
    // this one mix and must be gone right after. Resampling may round the end by a frame.
    EXPECT_NEAR(static_cast<double>(audible_frames(m, 1000)), static_cast<double>(GetParam().heard), 1.0);
    EXPECT_FALSE(m.has_voice(1)) << "a voice that ran out is dropped";
}

INSTANTIATE_TEST_SUITE_P(VoiceMixer, Length,
                         ::testing::Values(LengthCase{1000, 1000, 1, 100}, LengthCase{1000, 1000, 2, 50},
                                           LengthCase{1000, 1000, 0.5f, 200}, LengthCase{22050, 44100, 1, 200},
                                           LengthCase{48000, 24000, 1, 50}));

TEST(VoiceMixer, ALoopGoesOnAndStopsWhenToldTo) {
    frontend::VoiceMixer m(1000);
    m.start_voice(3, VoiceStart{flat(10, 1000, 0.5f), 1, 1, true});
    // The 10-frame clip goes round 50 times here, and a silent frame at any seam would cut the
    // count short.
    EXPECT_EQ(audible_frames(m, 500), 500u);
    EXPECT_TRUE(m.has_voice(3));
    m.stop_voice(3);
    EXPECT_EQ(audible_frames(m, 10), 0u);
    m.stop_voice(3);  // already gone: harmless
    m.stop_voice(99);
}

TEST(VoiceMixer, APausedVoiceKeepsItsPlace) {
    frontend::VoiceMixer m(1000);
    m.start_voice(1, VoiceStart{flat(100, 1000, 0.5f)});
    // Called only to use up 40 of the 100 frames; the count is not needed.
    audible_frames(m, 40);
    m.set_voice_paused(1, true);
    // These 500 frames would run through the whole clip if a paused voice kept moving, and then
    // the 60 expected below would not be left.
    EXPECT_EQ(audible_frames(m, 500), 0u);
    EXPECT_TRUE(m.has_voice(1));
    m.set_voice_paused(1, false);
    EXPECT_NEAR(static_cast<double>(audible_frames(m, 500)), 60.0, 1.0) << "the rest of the clip";
}

TEST(VoiceMixer, StartsPartWayInAndNotPastTheEnd) {
    frontend::VoiceMixer m(1000);
    // The last value is the starting point in seconds: 0.075 s at 1000 Hz skips 75 frames and
    // leaves 25.
    m.start_voice(1, VoiceStart{flat(100, 1000, 0.5f), 1, 1, false, 0.075});
    EXPECT_NEAR(static_cast<double>(audible_frames(m, 500)), 25.0, 1.0);
    // Five seconds is frame 5000 of a 100-frame clip. The voice must be refused at the start, as
    // no mix runs before the check.
    m.start_voice(2, VoiceStart{flat(100, 1000, 0.5f), 1, 1, false, 5.0});
    EXPECT_FALSE(m.has_voice(2));
}

TEST(VoiceMixer, ChannelsMapToLeftAndRightAndLoudSumsAreClamped) {
    frontend::VoiceMixer m(1000);
    // Stereo: left 0.5, right -0.25.
    std::vector<std::int16_t> s;
    // Divided by 32768, these are exactly 0.5 and -0.25. The differing signs and sizes show up
    // swapped or blended channels.
    for (int i = 0; i < 50; ++i) s.insert(s.end(), {16384, -8192});
    m.start_voice(1, VoiceStart{std::make_shared<AudioClip>("st", s, 1000, 2)});
    float out[4];
    m.mix(out, 2);
    EXPECT_NEAR(out[0], 0.5f, 1e-3f);
    EXPECT_NEAR(out[1], -0.25f, 1e-3f);
    m.stop_voice(1);
    // Mono plays on both sides; three loud voices clip at full scale.
    for (engine::VoiceId id : {1, 2, 3}) m.start_voice(id, VoiceStart{flat(50, 1000, 0.9f)});
    // The sum is 3 * 0.9 = 2.7 and has to come out as exactly 1. The stereo voice was stopped
    // first, so it adds nothing to either side.
    m.mix(out, 2);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 1.0f);
}

}  // namespace
