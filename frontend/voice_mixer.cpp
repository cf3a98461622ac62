/*
 * Keeps the playing voices in one list and adds them together into a stereo block on each mix()
 * call. The control calls look a voice up by id and change it in place, so a change is heard from
 * the next mix() on. Each voice carries its own fractional position in clip frames, which mix()
 * advances and which decides when the voice ends. Nothing here takes a lock, so the caller must
 * keep control calls and mix() from overlapping.
 */
#include "frontend/voice_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace frontend {

// The pointer is into voices_, so it holds only until a voice is added or removed; callers use it
// at once.
VoiceMixer::Voice* VoiceMixer::find(engine::VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool VoiceMixer::has_voice(engine::VoiceId id) const {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void VoiceMixer::start_voice(engine::VoiceId id, const engine::VoiceStart& start) {
    // An empty clip is turned away here because its length is the divisor of the fmod calls below
    // and in mix(). A voice already running under this id then plays on.
    if (!start.clip || start.clip->frames() == 0) return;
    // Dropping the old voice first keeps ids unique, which find() relies on.
    stop_voice(id);
    Voice v;
    v.id = id;
    v.clip = start.clip;
    v.volume = start.volume;
    v.pitch = start.pitch;
    v.loop = start.loop;
    double frames = static_cast<double>(start.clip->frames());
    // Seconds become clip frames: 1.5 s at 44100 Hz is 66150, and a looping clip of 44100 frames
    // then starts at 22050. Negative starts count as 0.
    v.position = std::max(0.0, start.position) * start.clip->sample_rate();
    if (v.loop) v.position = std::fmod(v.position, frames);
    if (v.position >= frames) return;  // started past its end: nothing to hear
    voices_.push_back(std::move(v));
}

void VoiceMixer::stop_voice(engine::VoiceId id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void VoiceMixer::set_voice_volume(engine::VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = volume;
}

void VoiceMixer::set_voice_pitch(engine::VoiceId id, float pitch) {
    if (Voice* v = find(id)) v->pitch = pitch;
}

void VoiceMixer::set_voice_paused(engine::VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}

void VoiceMixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : voices_) {
        // A paused voice, or one with pitch at or below zero, keeps its position.
        if (v.paused || v.volume <= 0 || v.pitch <= 0) {
            // A silent voice still moves on, so it ends when it would have.
            if (!v.paused && v.pitch > 0) {
                double step = v.pitch * v.clip->sample_rate() / rate_;
                v.position += step * static_cast<double>(frames);
                double len = static_cast<double>(v.clip->frames());
                if (v.loop) v.position = std::fmod(v.position, len);
            }
            continue;
        }
        const auto& s = v.clip->samples();
        const std::size_t channels = static_cast<std::size_t>(v.clip->channels());
        const std::size_t len = v.clip->frames();
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz gives 0.5, so
        // each clip frame spans two output frames.
        const double step = static_cast<double>(v.pitch) * v.clip->sample_rate() / rate_;
        for (std::size_t f = 0; f < frames; ++f) {
            // Checked before reading, since the last step may have passed the end. Wrapping by
            // fmod keeps the fraction: 10.5 in a clip of 10 frames goes on at 0.5.
            if (v.position >= static_cast<double>(len)) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, static_cast<double>(len));
            }
            auto i0 = static_cast<std::size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(i0));
            // The sample after the last is the first again when looping, silence otherwise.
            std::size_t i1 = i0 + 1;
            bool past = i1 >= len;
            if (past) i1 = 0;
            auto sample = [&](std::size_t frame, std::size_t ch) {
                // A mono clip has its one channel read for both sides. Dividing by 32768 takes
                // -32768 to -1.
                return static_cast<float>(s[frame * channels + std::min(ch, channels - 1)]) / 32768.0f;
            };
            for (std::size_t ch = 0; ch < 2; ++ch) {
                float a = sample(i0, ch);
                float b = past && !v.loop ? 0.0f : sample(i1, ch);
                out[f * 2 + ch] += (a + (b - a) * t) * v.volume;
            }
            v.position += step;
        }
    }
    // Ended voices go only after the loop, as erasing inside it would upset the iteration. Looping
    // voices stay until stop_voice().
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->frames()); }),
                  voices_.end());
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace frontend
