/*
 * Synthesises mono 16-bit samples from a description, one frame at a time. tone_frames() fixes the
 * count, and generate_samples() uses it too, so a clip can announce its length before its samples
 * exist.
 */
#include "engine/audio/clip_generator.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

std::size_t tone_frames(const ToneDesc& desc) {
    // Rounds to the nearest frame: 0.001 s at 22050 Hz is 22.05, giving 22.
    return static_cast<std::size_t>(std::llround(std::max(desc.length, 0.0) * std::max(desc.sample_rate, 1)));
}

std::vector<std::int16_t> generate_samples(const ToneDesc& desc) {
    const int rate = std::max(desc.sample_rate, 1);
    const std::size_t frames = tone_frames(desc);
    std::vector<std::int16_t> samples(frames);
    const double f0 = desc.frequency;
    const double f1 = desc.end_frequency > 0 ? desc.end_frequency : desc.frequency;
    const double amp = std::clamp(desc.volume, 0.0, 1.0) * 32767.0;
    const double fade_frames = std::max(desc.fade, 0.0) * rate;
    // Xorshift stays at zero forever once there, so seed 0 is replaced by 1.
    std::uint32_t noise = desc.seed ? desc.seed : 1;
    double phase = 0;  // in cycles; integrated so a sweep has no jumps
    constexpr double kTwoPi = 6.283185307179586;
    for (std::size_t i = 0; i < frames; ++i) {
        // Runs from 0 at the first sample to 1 at the last; a single frame would divide by zero.
        double t = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0;
        double f = f0 + (f1 - f0) * t;
        double p = phase - std::floor(phase);
        double v = 0;
        switch (desc.wave) {
            case Waveform::Sine: v = std::sin(kTwoPi * p); break;
            case Waveform::Square: v = p < 0.5 ? 1 : -1; break;
            // Rises from -1 at p = 0 to 1 at 0.5, then falls back.
            case Waveform::Triangle: v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p; break;
            case Waveform::Saw: v = 2 * p - 1; break;
            case Waveform::Noise:
                // xorshift32: cheap, and reproducible across platforms.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the largest 32-bit value to 1 and the smallest to just above -1.
                v = static_cast<double>(noise) / 2147483647.5 - 1.0;
                break;
            case Waveform::Silence: v = 0; break;
        }
        phase += f / rate;
        double gain = 1;
        double left = static_cast<double>(frames - 1 - i);  // 0 at the last sample
        // With a fade of 100 frames, the sample 50 before the last gets gain 0.5 and the last gets
        // 0.
        if (fade_frames > 0 && left < fade_frames) gain = left / fade_frames;
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * amp));
    }
    return samples;
}

std::shared_ptr<AudioClip> generate_clip(std::string name, const ToneDesc& desc) {
    return std::make_shared<AudioClip>(std::move(name), generate_samples(desc), std::max(desc.sample_rate, 1), 1);
}

}  // namespace engine
