#pragma once
// The aiming crosshair of the third-person shooter kit. Every frame it casts a
// ray from the aim origin (the camera) along its forward and keeps what the
// player is aiming at; guns fire at its aim point. Disabling it clears the
// aim and hides the reticle: the game switches it off when a level ends.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/kits/shooter/hit_record.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class Crosshair : public Behaviour {
public:
    // Where the ray starts and which way it looks; the crosshair's own
    // transform when empty.
    Ref<Transform> aim_origin;
    float max_distance = 200;
    std::uint32_t layer_mask = kDefaultRaycastLayers;
    // The shooter's body, never aimed at; the crosshair's root object when empty.
    Ref<GameObject> ignore;
    // More bodies never aimed at: a player whose forms are separate bodies
    // (each robot, the car, the dragon) lists them all.
    std::vector<Ref<GameObject>> ignore_also;
    // The HUD mark, shown while the crosshair is enabled.
    Ref<GameObject> reticle;

    // The aim as of the last cast. Without a hit, aim_point lies max_distance
    // along the ray and `target` is empty.
    Ref<GameObject> target;
    Vec3 aim_point{};
    HitRecord hit;

    [[nodiscard]] bool has_target() const { return static_cast<bool>(target); }
    [[nodiscard]] Vec3 origin() const;
    [[nodiscard]] Vec3 direction() const;
    // Casts now (guns call it as they fire so the aim is never a frame old);
    // returns whether something is aimed at.
    bool aim();

    void on_enable() override;
    void on_disable() override;
    void update() override;

    static void reflect(TypeBuilder<Crosshair>& t);

private:
    void show_reticle(bool on);
};

}  // namespace engine
