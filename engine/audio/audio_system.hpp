#pragma once
// The world's sound: every voice that plays, the global volume, and the mixer
// that makes them heard. The world creates it on first use.
//
// Sound runs on real time, as a device plays it: a voice of a clip of length
// L at pitch p ends L / p real seconds after it started, whatever the time
// scale, so pausing the game by time scale 0 does not silence it (the game
// mutes by the global volume and stops sources itself). Voices advance at
// the start of each frame by that frame's real time; a clip started during
// frame N therefore reports playing until the first frame at which its
// length has fully elapsed.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/tracking_mixer.hpp"
#include "engine/core/world.hpp"

namespace engine {

class AudioSource;

class AudioSystem final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "audio"; }
    explicit AudioSystem(World& world) : world_(world) {}
    ~AudioSystem() override;

    // Like a listener's volume: scales every voice, 0..1.
    [[nodiscard]] float global_volume() const { return global_volume_; }
    void set_global_volume(float v);

    // The mixer in use: the headless one unless another was set. Voices
    // already playing move over to a newly set mixer at their position.
    [[nodiscard]] AudioMixer& mixer() { return *mixer_; }
    void set_mixer(AudioMixer* mixer);
    [[nodiscard]] TrackingMixer& tracking() { return tracking_; }

    // Voices of a source (AudioSource uses these). `gain` is the one-shot
    // volume scale; the source's own volume, pitch and mute are read from it.
    VoiceId start(AudioSource& owner, std::shared_ptr<const AudioClip> clip, float gain, bool loop, double position = 0);
    // A voice of its own at a point in the world, at `volume`, pitch 1.
    VoiceId play_at_point(std::shared_ptr<const AudioClip> clip, Vec3 where, float volume);
    void stop(VoiceId id);
    void stop_all(const AudioSource& owner);
    void set_paused(const AudioSource& owner, bool paused);
    // Pushes a source's changed volume, mute or pitch to its voices.
    void refresh(const AudioSource& owner);

    [[nodiscard]] bool is_live(VoiceId id) const { return find(id) != nullptr; }
    // Any unpaused voice of the source.
    [[nodiscard]] bool is_playing(const AudioSource& owner) const;
    [[nodiscard]] bool is_paused(VoiceId id) const;
    // Seconds into the clip (wrapped for a loop); 0 for a voice that is gone.
    [[nodiscard]] double position(VoiceId id) const;
    void set_position(VoiceId id, double seconds);
    [[nodiscard]] std::size_t voice_count() const { return voices_.size(); }

    void frame_begin() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        const AudioSource* owner = nullptr;
        float gain = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;
        bool positional = false;
        Vec3 where;
    };
    [[nodiscard]] const Voice* find(VoiceId id) const;
    Voice* find(VoiceId id);
    [[nodiscard]] float volume_of(const Voice& v) const;
    [[nodiscard]] float pitch_of(const Voice& v) const;
    void begin_voice(Voice v);

    World& world_;
    float global_volume_ = 1;
    TrackingMixer tracking_;
    AudioMixer* mixer_ = &tracking_;
    std::vector<Voice> voices_;
    VoiceId next_id_ = 1;
};

namespace audio {

// The current world's global volume (like a listener's), 0..1.
void set_global_volume(float v);
float global_volume();
// Plays a clip once at a point, at `volume`, without a source.
void play_clip_at_point(const AssetRef<AudioClip>& clip, Vec3 where, float volume = 1);

}  // namespace audio

}  // namespace engine
