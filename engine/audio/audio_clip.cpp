/*
 * Holds a sound's samples, given up front or made on first use. Frame count and length are fixed
 * in both constructors, so asking for them does not trigger the making.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sample_rate, int channels,
                     std::filesystem::path file)
    : Asset(AssetKind::Sound, std::move(name)),
      samples_(std::move(samples)),
      sample_rate_(std::max(sample_rate, 1)),
      channels_(std::max(channels, 1)),
      file_(std::move(file)) {
    // A trailing partial frame is not played.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
    // With 7 samples in 2 channels, 6 are kept and this gives 3 frames.
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
    length_ = static_cast<double>(frames_) / sample_rate_;
}

AudioClip::AudioClip(std::string name, std::function<std::vector<std::int16_t>()> make, std::size_t frames,
                     int sample_rate, std::filesystem::path file)
    : Asset(AssetKind::Sound, std::move(name)),
      make_(std::move(make)),
      frames_(frames),
      sample_rate_(std::max(sample_rate, 1)),
      channels_(1),
      length_(static_cast<double>(frames) / sample_rate_),
      file_(std::move(file)) {}

// Threads that arrive together wait for one of them to run make_. If it throws, the flag stays
// unset and the next call tries again. A clip built from samples has no make_ and returns them
// unchanged.
const std::vector<std::int16_t>& AudioClip::samples() const {
    std::call_once(made_, [this] {
        if (!make_) return;
        samples_ = make_();
        make_ = nullptr;
        // Held to its promise, so frames() and the samples always agree.
        samples_.resize(frames_);
    });
    return samples_;
}

}  // namespace engine
