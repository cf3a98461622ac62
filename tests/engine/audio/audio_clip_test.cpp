// Sound files: the WAV reader, generated sounds, and how bad files in a
// content folder are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip_loader.hpp"
#include "engine/audio/clip_generator.hpp"
#include "engine/audio/wav.hpp"
#include "engine/data/content.hpp"

namespace {

using namespace engine;
using Bytes = std::vector<std::uint8_t>;

// Builds sound files in memory or in a temporary content folder, has them read, and compares the
// clips or error texts that come back. The reader tests assemble RIFF bytes with the small append
// helpers, bend one detail per bad case, and look for the message that names the chunk. The
// generator tests check sample counts, peak, fade and seed directly on the output. The content
// tests write files below a fresh root, then look sounds up by file stem through a ContentLibrary,
// so a file has to be written before it is looked up.
void tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }
// Appends the low byte first, as RIFF stores its numbers: 8000 (0x1F40) becomes 40 1F 00 00.
void u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void u16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The defaults describe valid 16-bit stereo PCM. The bad cases fill this by position, so the order
// of the fields matters: {1, 2, 8000, 2, 16} changes only align.
struct FmtFields {
    std::uint16_t format = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 8000;
    std::uint16_t align = 4;
    std::uint16_t bits = 16;
};

// A file written byte by byte, the way other tools lay them out: a LIST
// chunk of odd size (padded) before "fmt ", then "data".
Bytes hand_made(const FmtFields& f = {}, bool data_first = false, std::uint32_t data_size = 8) {
    // With the defaults the body is 56 bytes: 4 for WAVE, 12 for LIST, 24 for fmt and 16 for data.
    // The RIFF size counts those but not its own 8-byte header, so the file is 64 bytes long.
    Bytes body;
    tag(body, "WAVE");
    tag(body, "LIST");
    // The stated size is 3 although 4 bytes follow, because RIFF pads chunks to an even length
    // without counting the pad. A reader that skipped only 3 bytes would look for the next chunk
    // one byte too early.
    u32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad byte
    Bytes fmt;
    tag(fmt, "fmt ");
    u32(fmt, 16);
    u16(fmt, f.format);
    u16(fmt, f.channels);
    u32(fmt, f.rate);
    u32(fmt, f.rate * f.align);
    u16(fmt, f.align);
    u16(fmt, f.bits);
    Bytes data;
    tag(data, "data");
    // Only the stated size changes with data_size; the 8 sample bytes below are written
    // regardless.
    u32(data, data_size);
    for (std::int16_t s : {1, -1, 32767, -32768}) u16(data, static_cast<std::uint16_t>(s));
    // Swaps the contents, so the same two inserts below then write the data chunk first.
    if (data_first) std::swap(fmt, data);
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), data.begin(), data.end());
    Bytes out;
    tag(out, "RIFF");
    u32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(Wav, ReadsAHandMadeStereoFileSkippingOtherChunks) {
    WavData wav;
    std::string err;
    ASSERT_TRUE(read_wav(hand_made(), wav, err)) << err;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sample_rate, 8000);
    EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{1, -1, 32767, -32768}));
    AudioClip clip("Stereo", wav.samples, wav.sample_rate, wav.channels);
    // Four samples in two channels make two frames, and length counts frames: 2 / 8000 s.
    EXPECT_EQ(clip.frames(), 2u);
    EXPECT_DOUBLE_EQ(clip.length(), 2.0 / 8000);
}

TEST(Wav, WhatItWritesItReadsBack) {
    std::vector<std::int16_t> samples(1001);
    // Runs from -32768 at i = 0 to 32232 at i = 1000, so both signs and nearly the whole 16-bit
    // range make the trip. The unsigned subtraction wraps for small i, and the cast brings it back
    // to the negative value.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 65 - 32768);
    WavData wav;
    std::string err;
    ASSERT_TRUE(read_wav(encode_wav(samples, 22050, 1), wav, err)) << err;
    EXPECT_EQ(wav.samples, samples);
    EXPECT_EQ(wav.sample_rate, 22050);
    EXPECT_EQ(wav.channels, 1);
}

// One refused file: a label for the test output, the bytes, and a part of the message that must
// appear. Only a part is compared, so the rest of the wording may change.
struct BadWav {
    const char* what;
    Bytes bytes;
    const char* error;
};
// GoogleTest finds this by argument lookup and prints the label for the parameter instead of
// dumping its bytes.
void PrintTo(const BadWav& b, std::ostream* os) { *os << b.what; }

class BadWavTest : public ::testing::TestWithParam<BadWav> {};

TEST_P(BadWavTest, IsRefusedNamingTheChunkAndField) {
    WavData wav;
    std::string err;
    EXPECT_FALSE(read_wav(GetParam().bytes, wav, err));
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
}

// Works on its own copy. The drop must not exceed the size, since the unsigned subtraction would
// wrap to a huge length.
Bytes truncated(Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
}
// Relies on the default order, with data last. The RIFF size still says 56 though 40 bytes now
// follow it, so the expected message holds only while the reader reports the absent chunk rather
// than that mismatch.
Bytes without_data() {
    Bytes b = hand_made();
    b.resize(b.size() - 16);  // the data chunk: 8 header bytes and 8 of samples
    return b;
}

// Each case breaks one thing. The 8-bit file has align 1, right for 8-bit mono, so only its sample
// width is at fault. Align 2 is wrong because two channels of 2 bytes need 4. Cutting 3 bytes
// leaves 5 of the 8 samples bytes that data announces, and a size of 6 leaves 2 bytes over after
// one 4-byte frame.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWavTest,
    ::testing::Values(BadWav{"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a WAV file"},
                      BadWav{"8-bit", hand_made({1, 1, 8000, 1, 8}), "\"fmt \" chunk: 8 bits per sample"},
                      BadWav{"float", hand_made({3, 2, 8000, 4, 16}), "\"fmt \" chunk: format 3 is not PCM"},
                      BadWav{"align", hand_made({1, 2, 8000, 2, 16}), "block align 2, expected 4"},
                      BadWav{"order", hand_made({}, true), "\"data\" chunk: comes before the \"fmt \" chunk"},
                      BadWav{"cut", truncated(hand_made(), 3), "\"data\" chunk: runs past the end of the file"},
                      BadWav{"frames", hand_made({}, false, 6), "6 bytes is not a whole number of 4-byte frames"},
                      BadWav{"nodata", without_data(), "no \"data\" chunk"}));

TEST(GeneratedClip, HasItsLengthVolumeAndFade) {
    ToneDesc d;
    d.frequency = 440;
    d.length = 0.5;
    d.volume = 0.5;
    d.fade = 0.1;
    auto clip = generate_clip("Beep", d);
    // No rate is set here, so this also pins the default: 11025 frames in 0.5 s is 22050 per
    // second.
    EXPECT_EQ(clip->frames(), 11025u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    // Compares magnitudes, so a negative crest counts as much as a positive one.
    auto peak = std::max_element(clip->samples().begin(), clip->samples().end(),
                                 [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    // Half of 32767 is about 16383. The tolerance is there because a crest can fall between two
    // samples.
    EXPECT_NEAR(std::abs(*peak), 16383, 40);
    EXPECT_EQ(clip->samples().back(), 0) << "the fade must end at silence";
}

TEST(GeneratedClip, NoiseIsTheSameOnEveryRunAndDiffersBySeed) {
    ToneDesc d;
    d.wave = Waveform::Noise;
    d.length = 0.05;
    auto a = generate_samples(d);
    EXPECT_EQ(a, generate_samples(d));
    d.seed = 2;
    EXPECT_NE(a, generate_samples(d));
    // Two silent results would also be equal, so more than half of the samples must be nonzero.
    EXPECT_GT(std::count_if(a.begin(), a.end(), [](auto s) { return s != 0; }), static_cast<long>(a.size()) / 2);
}

// Gives each test its own content root on disk, laid out as assets/sounds below it.
class SoundContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test name keep roots apart. For a parameterized test the name holds a
        // slash, as in "Name/0", so the root can be nested, and create_directories makes the
        // levels in between.
        root_ = std::filesystem::temp_directory_path() /
                ("mechcity-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left in a root of the same name would otherwise turn up as sounds in this run.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets" / "sounds");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // test goes on to read the file. Binary mode keeps newline bytes in a WAV from being
    // translated.
    void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(root_ / "assets" / "sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) { write(name, Bytes(text.begin(), text.end())); }
    // Null means either that the lookup gave nothing or that the asset is not an AudioClip; err
    // carries the text the library reports.
    std::shared_ptr<const AudioClip> find(ContentLibrary& lib, const std::string& name, std::string& err) {
        return std::dynamic_pointer_cast<const AudioClip>(lib.find_asset(AssetKind::Sound, name, &err));
    }
    std::filesystem::path root_;
};

TEST_F(SoundContent, WavFilesAndDescriptionsLoadAsClips) {
    // 441 samples at 44100 per second last 0.01 s, the length expected below.
    write("click.wav", encode_wav(std::vector<std::int16_t>(441, 100), 44100, 1));
    write("beep.json", R"({"tone": 880, "length": 0.25, "rate": 8000})");
    // Noise loads without a tone, while c.json further down, which names no wave, is refused for
    // lacking one.
    write("hiss.json", R"({"wave": "noise", "length": 1, "volume": 0.1})");
    ContentLibrary lib(root_);
    std::string err;
    auto click = find(lib, "click", err);
    ASSERT_NE(click, nullptr) << err;
    EXPECT_DOUBLE_EQ(click->length(), 0.01);
    EXPECT_EQ(click->file(), root_ / "assets" / "sounds" / "click.wav");
    auto beep = find(lib, "beep", err);
    ASSERT_NE(beep, nullptr) << err;
    EXPECT_EQ(beep->sample_rate(), 8000);
    EXPECT_DOUBLE_EQ(beep->length(), 0.25);
    auto hiss = find(lib, "hiss", err);
    ASSERT_NE(hiss, nullptr) << err;
    EXPECT_DOUBLE_EQ(hiss->length(), 1.0);
}

TEST_F(SoundContent, DescribedClipsMakeTheirSamplesOnFirstUseAsDescribed) {
    // Loading leaves the samples for later; the length is known at once,
    // and the first use (from two threads at the same moment) gets exactly
    // the described sound, made once.
    write("sweep.json", R"({"wave": "saw", "tone": 300, "to": 80, "length": 0.6, "volume": 0.4, "fade": 0.2})");
    // Repeats the JSON field by field, with "to" as end_frequency. Rate and seed are given in
    // neither place, so the comparison also needs the loader to keep the ToneDesc defaults.
    ToneDesc d;
    d.wave = Waveform::Saw;
    d.frequency = 300;
    d.end_frequency = 80;
    d.length = 0.6;
    d.volume = 0.4;
    d.fade = 0.2;
    const std::vector<std::int16_t> expected = generate_samples(d);
    ContentLibrary lib(root_);
    std::string err;
    auto sweep = find(lib, "sweep", err);
    ASSERT_NE(sweep, nullptr) << err;
    // Asked before samples() is called, so the count has to come from the description.
    EXPECT_EQ(sweep->frames(), expected.size());
    EXPECT_DOUBLE_EQ(sweep->length(), 0.6);
    const std::vector<std::int16_t>* other = nullptr;
    std::thread t([&] { other = &sweep->samples(); });
    const std::vector<std::int16_t>& mine = sweep->samples();
    // The join must come before other is read: it orders the write in the thread ahead of the
    // comparison.
    t.join();
    // Compares addresses, not contents: both threads must be handed the same vector.
    EXPECT_EQ(other, &mine);
    EXPECT_EQ(mine, expected);
}

struct BadSound {
    const char* file;
    std::string text;
    const char* error;
};
void PrintTo(const BadSound& b, std::ostream* os) { *os << b.file << ": " << b.error; }

// SoundContent already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class BadSoundFile : public SoundContent, public ::testing::WithParamInterface<BadSound> {};

TEST_P(BadSoundFile, IsRefusedNamingTheFileAndTheField) {
    write(GetParam().file, GetParam().text);
    ContentLibrary lib(root_);
    std::string err;
    // Sounds are looked up without their extension: "a.json" is asked for as "a".
    std::string stem = std::filesystem::path(GetParam().file).stem().string();
    EXPECT_EQ(find(lib, stem, err), nullptr);
    std::string path = (root_ / "assets" / "sounds" / GetParam().file).string();
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // message begins with the full path and a colon.
    EXPECT_EQ(err.rfind(path + ":", 0), 0u) << err;
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSoundFile,
    ::testing::Values(BadSound{"a.json", R"({"tone": 440)", "malformed JSON"},
                      BadSound{"b.json", R"({"tone": 440})", "length: missing"},
                      BadSound{"c.json", R"({"length": 0.5})", "tone: missing"},
                      BadSound{"d.json", R"({"tone": 440, "length": 0.5, "volum": 1})", "volum: unknown field"},
                      BadSound{"e.json", R"({"tone": 440, "length": -1})", "length: expected a number from"},
                      BadSound{"f.json", R"({"wave": "pink", "length": 1})", "wave: expected \"sine\""},
                      BadSound{"g.wav", "RIFF....WAVEjunk", "no \"fmt \" chunk"},
                      BadSound{"h.ogg", "OggS", "\".ogg\" sounds are not read"}));

}  // namespace
