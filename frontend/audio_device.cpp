#include "frontend/audio_device.hpp"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/voice_mixer.hpp"

namespace frontend {

namespace {
// Holds the device's lock for a scope.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID d_;
};
}  // namespace

namespace {

// The drivers to try, in SDL's order. ALSA and sndio are skipped on a
// machine without sound cards: probing them there only fills the terminal
// with their libraries' complaints. SDL_AUDIODRIVER, when set, decides instead.
std::vector<std::string> audio_drivers() {
    if (const char* forced = SDL_getenv("SDL_AUDIODRIVER")) return {forced};
    const bool cards = std::filesystem::exists("/dev/snd");
    std::vector<std::string> out;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        std::string name = SDL_GetAudioDriver(i);
        // The file and silent drivers are for testing SDL itself.
        if (name == "disk" || name == "dummy") continue;
        if (!cards && (name == "alsa" || name == "sndio")) continue;
        out.push_back(std::move(name));
    }
    return out;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
    std::unique_ptr<AudioDevice> dev(new AudioDevice());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // About 10 ms: short enough that a shot sounds with its flash.
    want.samples = 512;
    want.callback = &AudioDevice::callback;
    want.userdata = dev.get();
    std::string tried;
    for (const std::string& driver : audio_drivers()) {
        if (SDL_AudioInit(driver.c_str()) != 0) {
            tried += (tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
            continue;
        }
        SDL_AudioSpec have{};
        // Any rate the card prefers is fine (we resample); the format and channel count are fixed.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id == 0) {
            tried += (tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
            SDL_AudioQuit();
            continue;
        }
        dev->device_ = id;
        dev->mixer_ = std::make_unique<VoiceMixer>(have.freq);
        dev->description_ = driver + ", " + std::to_string(have.freq) + " Hz";
        SDL_PauseAudioDevice(id, 0);
        return dev;
    }
    error = "audio: no output device (" + (tried.empty() ? std::string("no sound system here") : tried) + ")";
    return nullptr;
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    // Harmless when SDL_Quit ends the driver again later.
    SDL_AudioQuit();
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<AudioDevice*>(self);
    // SDL holds the device lock while it calls us.
    dev->mixer_->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (sizeof(float) * 2));
}

void AudioDevice::start_voice(engine::VoiceId id, const engine::VoiceStart& voice) {
    // A generated clip makes its samples on first use: here, on the game
    // thread, rather than in the callback with the device locked.
    if (voice.clip) (void)voice.clip->samples();
    DeviceLock lock(device_);
    mixer_->start_voice(id, voice);
}

void AudioDevice::stop_voice(engine::VoiceId id) {
    DeviceLock lock(device_);
    mixer_->stop_voice(id);
}

void AudioDevice::set_voice_volume(engine::VoiceId id, float volume) {
    DeviceLock lock(device_);
    mixer_->set_voice_volume(id, volume);
}

void AudioDevice::set_voice_pitch(engine::VoiceId id, float pitch) {
    DeviceLock lock(device_);
    mixer_->set_voice_pitch(id, pitch);
}

void AudioDevice::set_voice_paused(engine::VoiceId id, bool paused) {
    DeviceLock lock(device_);
    mixer_->set_voice_paused(id, paused);
}

}  // namespace frontend
