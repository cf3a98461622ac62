/*
 * Turns a sound file into a clip, choosing the reader by extension. WAV data is decoded at once,
 * while a JSON description is checked in full and then handed to the clip as a function that makes
 * the samples later. Failures return nullptr with the reason in the error string, and both routes
 * put the file's name in it.
 */
#include "engine/audio/audio_clip_loader.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/clip_generator.hpp"
#include "engine/audio/wav.hpp"

namespace engine {

namespace {

using json = nlohmann::json;

bool read_bytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Reads an optional field. A missing key is a success that leaves `out` alone, so the caller's
// default stands. The bounds are inclusive: a volume of 1 passes, while 2 or a string fails with
// an error naming the key and the range.
bool number(const json& j, const char* key, double& out, double min, double max, const std::string& file,
            std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || it->get<double>() < min || it->get<double>() > max) {
        error = file + ": " + key + ": expected a number from " + json(min).dump() + " to " + json(max).dump();
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

std::shared_ptr<const AudioClip> parse_generated_clip(const std::string& name, const std::string& file,
                                                      const std::string& text, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = file + ": malformed JSON (" + e.what() + ")";
        return nullptr;
    }
    // Needed before the loop below, since key() on an iterator is valid for objects alone.
    if (!j.is_object()) {
        error = file + ": expected an object such as {\"tone\": 440, \"length\": 0.5}";
        return nullptr;
    }
    // Rejecting other keys means a misspelt "volum" is reported instead of quietly leaving the
    // default volume.
    static const char* const known[] = {"wave", "tone", "to", "length", "volume", "fade", "rate", "seed"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            error = file + ": " + it.key() + ": unknown field";
            return nullptr;
        }
    }
    ToneDesc d;
    // Replaces the default pitch with a value number() would refuse, so a tone that was not given
    // can be told apart further down.
    d.frequency = 0;
    // number() would accept the absence and keep the default length, so this field is required
    // separately.
    if (!j.contains("length")) {
        error = file + ": length: missing (seconds)";
        return nullptr;
    }
    // number() writes doubles, so these two integers pass through one; a double holds every 32-bit
    // value exactly. They start from the defaults in case the fields are absent.
    double rate = d.sample_rate, seed = d.seed;
    // Evaluation stops at the first bad field, so the error describes that one.
    if (!number(j, "length", d.length, 0.001, 600, file, error) || !number(j, "tone", d.frequency, 1, 20000, file, error) ||
        !number(j, "to", d.end_frequency, 1, 20000, file, error) || !number(j, "volume", d.volume, 0, 1, file, error) ||
        !number(j, "fade", d.fade, 0, 600, file, error) || !number(j, "rate", rate, 8000, 96000, file, error) ||
        !number(j, "seed", seed, 0, 4294967295.0, file, error))
        return nullptr;
    // The range check came first, so both casts fit. A fraction is dropped: a rate of 22050.9
    // becomes 22050.
    d.sample_rate = static_cast<int>(rate);
    d.seed = static_cast<std::uint32_t>(seed);
    if (auto w = j.find("wave"); w != j.end()) {
        static const std::pair<const char*, Waveform> waves[] = {{"sine", Waveform::Sine},   {"square", Waveform::Square},
                                                                 {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw},
                                                                 {"noise", Waveform::Noise}, {"silence", Waveform::Silence}};
        // Stays false for a wave that is not a string as well as for an unknown name, so both get
        // the same message.
        bool found = false;
        for (auto& [n, wave] : waves)
            if (w->is_string() && w->get<std::string>() == n) {
                d.wave = wave;
                found = true;
            }
        if (!found) {
            error = file + ": wave: expected \"sine\", \"square\", \"triangle\", \"saw\", \"noise\" or \"silence\"";
            return nullptr;
        }
    }
    // Noise and silence do not use the frequency, so they may leave it at 0.
    bool periodic = d.wave != Waveform::Noise && d.wave != Waveform::Silence;
    if (periodic && d.frequency <= 0) {
        error = file + ": tone: missing (Hz; or give \"wave\": \"noise\" or \"silence\")";
        return nullptr;
    }
    // Checked now, so a bad file fails the scene that names it; the samples
    // are made when the clip is first played.
    return std::make_shared<const AudioClip>(name, [d] { return generate_samples(d); }, tone_frames(d), d.sample_rate,
                                             file);
}

std::shared_ptr<const AudioClip> load_audio_clip(const std::string& name, const std::filesystem::path& file,
                                                 std::string& error) {
    // Compared exactly as written, so ".WAV" ends in the error at the bottom.
    std::string ext = file.extension().string();
    std::vector<std::uint8_t> bytes;
    if (ext == ".json") {
        if (!read_bytes(file, bytes, error)) return nullptr;
        return parse_generated_clip(name, file.string(), std::string(bytes.begin(), bytes.end()), error);
    }
    if (ext == ".wav") {
        if (!read_bytes(file, bytes, error)) return nullptr;
        WavData wav;
        if (!read_wav(bytes, wav, error)) {
            // The file name is added here for WAV errors; parse_generated_clip adds it to its own.
            error = file.string() + ": " + error;
            return nullptr;
        }
        return std::make_shared<const AudioClip>(name, std::move(wav.samples), wav.sample_rate, wav.channels, file);
    }
    error = file.string() + ": \"" + ext + "\" sounds are not read (use a 16-bit PCM .wav or a .json description)";
    return nullptr;
}

}  // namespace engine
