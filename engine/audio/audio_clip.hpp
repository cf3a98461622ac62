#pragma once
// A sound: 16-bit PCM samples with their rate and channel count, read from a
// WAV file or generated from a short description (engine/audio/README.md).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/data/asset.hpp"

namespace engine {

class AudioClip : public Asset {
public:
    // `samples` are interleaved by channel.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sample_rate, int channels,
              std::filesystem::path file = {});
    // A mono clip of `frames` samples that `make` produces on first use of
    // samples(), from any thread: a scene names many generated sounds and
    // plays few of them soon, so loading it does not wait for all of them.
    // `make` must return exactly `frames` samples.
    AudioClip(std::string name, std::function<std::vector<std::int16_t>()> make, std::size_t frames, int sample_rate,
              std::filesystem::path file = {});

    // Seconds at normal pitch.
    [[nodiscard]] double length() const { return length_; }
    [[nodiscard]] int sample_rate() const { return sample_rate_; }
    [[nodiscard]] int channels() const { return channels_; }
    // Samples per channel.
    [[nodiscard]] std::size_t frames() const { return frames_; }
    [[nodiscard]] const std::vector<std::int16_t>& samples() const;
    // The file it came from; empty for a clip made in code.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    mutable std::once_flag made_;
    mutable std::function<std::vector<std::int16_t>()> make_;  // empty once made
    mutable std::vector<std::int16_t> samples_;
    std::size_t frames_ = 0;
    int sample_rate_;
    int channels_;
    double length_;
    std::filesystem::path file_;
};

template <>
struct AssetKindOf<AudioClip> {
    static constexpr AssetKind value = AssetKind::Sound;
};

}  // namespace engine
