#pragma once
// An audio source: plays its clip (looping or once) and one-shots over it.
// Sound runs on real time (see AudioSystem): the time scale does not pause
// it; pause() does.
//
// Enabling it (at load or later) plays the clip when `play_on_awake` is set;
// disabling it, or deactivating its object, stops everything it plays.
// play() on a source that is not active and enabled does nothing and warns.
// stop() also stops its one-shots; is_playing() is true while the clip or any
// one-shot plays (not while paused).
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> clip;  // read by play()
    bool loop = false;         // read by play()
    bool play_on_awake = true;

    void play();
    // Plays `c` once over whatever plays, at volume x `volume_scale`; does
    // not interrupt the clip.
    void play_one_shot(const AssetRef<AudioClip>& c, float volume_scale);
    void play_one_shot(const AssetRef<AudioClip>& c) { play_one_shot(c, 1.0f); }
    void stop();
    void pause();
    void unpause();
    [[nodiscard]] bool is_playing() const;
    // Seconds into the clip that play() started (wrapped when looping).
    [[nodiscard]] double time() const;
    void set_time(double seconds);

    [[nodiscard]] float volume() const { return volume_; }
    void set_volume(float v);  // 0..1
    [[nodiscard]] float pitch() const { return pitch_; }
    void set_pitch(float p);  // 0..3; the clip lasts length / pitch
    [[nodiscard]] bool mute() const { return mute_; }
    void set_mute(bool m);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    bool can_play(const char* what) const;

    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    VoiceId main_ = 0;
};

}  // namespace engine
