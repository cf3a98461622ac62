#pragma once
// A sound: 16-bit PCM samples with their rate and channel count, read from a
// WAV file or generated from a short description (engine/audio/README.md).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/asset.hpp"

namespace engine {

class AudioClip : public Asset {
public:
    // `samples` are interleaved by channel.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sample_rate, int channels,
              std::filesystem::path file = {});

    // Seconds at normal pitch.
    [[nodiscard]] double length() const { return length_; }
    [[nodiscard]] int sample_rate() const { return sample_rate_; }
    [[nodiscard]] int channels() const { return channels_; }
    // Samples per channel.
    [[nodiscard]] std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    [[nodiscard]] const std::vector<std::int16_t>& samples() const { return samples_; }
    // The file it came from; empty for a clip made in code.
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    std::vector<std::int16_t> samples_;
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
