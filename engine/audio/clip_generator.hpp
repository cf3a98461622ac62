#pragma once
// Sounds made from a description instead of a recording, so tools and
// content can have beeps, sweeps and noise bursts without audio files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise, Silence };

struct ToneDesc {
    Waveform wave = Waveform::Sine;
    double frequency = 440;      // Hz at the start
    double end_frequency = 0;    // Hz at the end for a sweep; 0 keeps `frequency`
    double length = 0.5;         // seconds
    double volume = 0.5;         // peak, 0..1
    double fade = 0;             // seconds of fade-out at the end
    int sample_rate = 22050;
    std::uint32_t seed = 1;      // noise is the same on every run
};

// Mono samples at desc.sample_rate; the same description always gives the same samples.
std::vector<std::int16_t> generate_samples(const ToneDesc& desc);
// How many generate_samples gives.
std::size_t tone_frames(const ToneDesc& desc);
std::shared_ptr<AudioClip> generate_clip(std::string name, const ToneDesc& desc);

}  // namespace engine
