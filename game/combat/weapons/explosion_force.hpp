#pragma once
// An explosion effect: as it starts it turns to `myrotation`, plays one of
// its blast sounds at a slightly varied pitch, pushes every rigid body within
// `radius` and sends "Damage" with `damage` to every body on the enemies'
// layer (14) within it, and its ancestors; it goes after `waitTime` seconds.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class explosionForce : public engine::Behaviour {
public:
    float radius = 5;
    float power = 200;
    float waitTime = 5;
    float damage = 150;
    // Entry 0 is never played: it is the designer's placeholder.
    std::vector<engine::AssetRef<engine::AudioClip>> explodeSounds;
    engine::Vec3 myrotation{};  // Euler degrees

    static constexpr int kEnemyLayer = 14;
    static constexpr float kUpwardsModifier = 3;
    static constexpr float kLowPitch = 0.9f, kHighPitch = 1.0f;

    void start() override;

    static void reflect(engine::TypeBuilder<explosionForce>& t);

private:
    void play_sound();
    void blast();
};

}  // namespace game
