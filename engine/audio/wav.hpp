#pragma once
// A small reader and writer for RIFF WAVE files holding 16-bit PCM, the one
// sample format the game's sounds use.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    std::vector<std::int16_t> samples;  // interleaved by channel
    int sample_rate = 0;
    int channels = 0;
};

// False with `error` naming the chunk and field at fault when the bytes are
// not a 16-bit PCM WAV. Chunks other than "fmt " and "data" are skipped.
bool read_wav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

// A canonical 44-byte-header file (tools write generated sounds with it).
std::vector<std::uint8_t> encode_wav(const std::vector<std::int16_t>& samples, int sample_rate, int channels);

}  // namespace engine
