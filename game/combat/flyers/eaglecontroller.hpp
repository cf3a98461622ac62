#pragma once
// The eagle form's animation hooks: its attack clip and the wing beat's call.
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class eaglecontroller : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::AudioSource> Aud;
    engine::AssetRef<engine::AudioClip> FlySound;

    void AttackAnim();
    void EagleFly();

    static void reflect(engine::TypeBuilder<eaglecontroller>& t);
};

}  // namespace game
