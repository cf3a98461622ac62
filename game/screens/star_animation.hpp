#pragma once
// The simpler three-star sequence some scenes use: optionally a level
// picture with its sound first, then the three stars, then the player is
// hidden and the level-completed panel opens. Real-time waits.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class staranimation : public engine::Behaviour {
public:
    bool tolvek_code = false;  // the variant with the level picture and its sound
    engine::AssetRef<engine::AudioClip> tan_sound;
    engine::Ref<engine::AudioSource> AD;
    engine::Ref<engine::GameObject> level_image;
    std::vector<engine::Ref<engine::GameObject>> off_things;
    engine::Ref<engine::GameObject> star1, star2, star3;
    float duration = 0;

    void start() override;
    engine::Sequence Stars();

    static void reflect(engine::TypeBuilder<staranimation>& t);
};

}  // namespace game
