/*
 * Holds PCM samples trimmed to whole frames and works out their length in seconds.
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
    // Must follow the trim, because frames() reads samples_. For example, 7 stereo samples become
    // 6, which is 3 frames. The lower bound of 1 on rate and channels keeps both divisions
    // defined.
    length_ = static_cast<double>(frames()) / sample_rate_;
}

}  // namespace engine
