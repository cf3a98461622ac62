/*
 * Reads and writes RIFF WAVE data in memory, with small helpers that assemble little-endian
 * numbers byte by byte. The reader walks the chunk list, checks the format chunk first and then
 * copies the samples of the first data chunk. The writer emits a fixed header followed by the
 * samples, in a layout the reader accepts when channels and rate are within its limits.
 */
#include "engine/audio/wav.hpp"

#include <cstring>

namespace engine {

namespace {

// Shifting single bytes gives the same result on any host byte order and needs no alignment of p.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// `out` is written only on the path that returns true, so a failed read leaves its old contents in
// place. The size field in the RIFF header is not compared with the real length.
bool read_wav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    const std::uint8_t* d = bytes.data();
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool have_fmt = false, have_data = false;
    std::uint16_t channels = 0, bits = 0, block_align = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    // Each chunk needs 8 bytes for its tag and size, so a shorter tail is ignored. The walk ends
    // at the first data chunk, and later chunks are not looked at.
    while (pos + 8 <= n && !have_data) {
        const std::uint8_t* chunk = d + pos;
        std::string tag(reinterpret_cast<const char*>(chunk), 4);
        std::uint32_t size = u32(chunk + 4);
        std::size_t body = pos + 8;
        // The loop condition guarantees body <= n, so the subtraction cannot wrap. Comparing this
        // way also avoids adding an untrusted 32-bit size to an offset.
        if (size > n - body) {
            error = "\"" + tag + "\" chunk: runs past the end of the file (" + std::to_string(size) + " bytes declared, " +
                    std::to_string(n - body) + " left)";
            return false;
        }
        if (tag == "fmt ") {
            if (size < 16) {
                error = "\"fmt \" chunk: " + std::to_string(size) + " bytes, expected at least 16";
                return false;
            }
            const std::uint8_t* f = d + body;
            std::uint16_t format = u16(f);
            channels = u16(f + 2);
            rate = u32(f + 4);
            block_align = u16(f + 12);
            bits = u16(f + 14);
            // An extensible chunk shorter than 40 bytes has no complete sub-format; it keeps
            // 0xFFFE and is refused by the next check.
            if (format == kFormatExtensible && size >= 40) format = u16(f + 24);  // the sub-format's first two bytes
            if (format != kFormatPcm) {
                error = "\"fmt \" chunk: format " + std::to_string(format) + " is not PCM (only 16-bit PCM is read)";
                return false;
            }
            if (bits != 16) {
                error = "\"fmt \" chunk: " + std::to_string(bits) + " bits per sample (only 16-bit PCM is read)";
                return false;
            }
            if (channels == 0 || channels > 8) {
                error = "\"fmt \" chunk: " + std::to_string(channels) + " channels";
                return false;
            }
            if (rate == 0 || rate > 384000) {
                error = "\"fmt \" chunk: sample rate " + std::to_string(rate);
                return false;
            }
            // A frame holds one 2-byte sample per channel, so stereo must declare 4. Since
            // channels is at least 1 here, block_align is also nonzero when the data chunk divides
            // by it.
            if (block_align != channels * 2) {
                error = "\"fmt \" chunk: block align " + std::to_string(block_align) + ", expected " +
                        std::to_string(channels * 2);
                return false;
            }
            have_fmt = true;
        } else if (tag == "data") {
            if (!have_fmt) {
                error = "\"data\" chunk: comes before the \"fmt \" chunk";
                return false;
            }
            // For stereo, 10 bytes leave a remainder of 2 and are refused. An empty data chunk
            // passes and gives no samples.
            if (size % block_align != 0) {
                error = "\"data\" chunk: " + std::to_string(size) + " bytes is not a whole number of " +
                        std::to_string(block_align) + "-byte frames";
                return false;
            }
            out.samples.resize(size / 2);
            const std::uint8_t* s = d + body;
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<std::int16_t>(u16(s + 2 * i));
            have_data = true;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1u);
    }
    // A data chunk that came first has already returned an error, so getting here without a format
    // means neither chunk was found.
    if (!have_fmt) {
        error = "no \"fmt \" chunk";
        return false;
    }
    if (!have_data) {
        error = "no \"data\" chunk";
        return false;
    }
    out.sample_rate = static_cast<int>(rate);
    out.channels = channels;
    return true;
}

std::vector<std::uint8_t> encode_wav(const std::vector<std::int16_t>& samples, int sample_rate, int channels) {
    std::vector<std::uint8_t> out;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. With 100 samples this writes 236, and the file is 244
    // bytes long.
    put32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sample_rate));
    // Bytes per second: 22050 Hz mono gives 44100.
    put32(out, static_cast<std::uint32_t>(sample_rate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    put_tag(out, "data");
    put32(out, data_bytes);
    // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF. Two bytes per
    // sample keep the chunk even, so no padding byte follows.
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
