#pragma once
// Mesh explosion: breaks an object's visible meshes into box pieces that fly
// apart from its centre, tumble, fall, shrink away and are destroyed.
//
// What breaks is every enabled MeshRenderer on the object and its active
// descendants. Each one's mesh bounds (in its own space, so a rotated car
// breaks into pieces lined up with the car) are cut into a grid of cells
// about `piece_size` across; each cell becomes a root object with a box mesh
// and the renderer's material. Cells grow until the whole explosion fits in
// `max_pieces`.
//
// The object itself is only hidden: its renderers are switched off, while its
// behaviours, timers and colliders carry on. The game explodes a body and
// destroys it itself a little later, and explodes a vehicle that stays
// hittable until it breaks into a wreck, so both need the object to live on.
// `deactivate_object` switches the whole object off instead.
//
// Exploding again does nothing while the renderers stay off: the second call
// finds nothing visible to break. Showing the renderers again (a pooled body
// reused) makes the object breakable again.
//
// Pieces are moved by their own ExplosionPiece mover by default: no physics
// bodies, one downward ray at the moment of the explosion to find the ground
// they land on. With `piece_colliders` each piece gets a RigidBody and a box
// collider instead, so it bounces on real scenery; they start inside the
// object's own solid colliders unless the object is deactivated.
#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

struct ExplosionSettings {
    float piece_size = 0.5f;      // edge of a piece, metres, before cells grow to fit max_pieces
    int max_pieces = 24;          // per explosion; 0 hides the object and spawns nothing
    float force = 6.0f;           // launch speed of a piece, metres per second (varied per piece)
    float upward_bias = 0.5f;     // added to each piece's outward direction along world up
    float spin = 360.0f;          // top tumbling rate, degrees per second
    float piece_lifetime = 2.5f;  // seconds until a piece is destroyed
    float shrink_time = 0.6f;     // the last seconds of its life a piece spends shrinking to nothing
    bool use_gravity = true;
    bool inherit_velocity = true;  // add the velocity of the object's rigid body
    bool deactivate_object = false;
    bool piece_colliders = false;
    std::uint64_t seed = 0;  // 0: derived from the object and the frame
};

// The hard ceiling on pieces per explosion, whatever the settings ask.
constexpr int kMaxExplosionPieces = 256;

// Breaks `obj` with these settings; returns the number of pieces spawned.
int explode(GameObject& obj, const ExplosionSettings& settings);
// Breaks `obj` with the settings of its MeshExplosion when it has one, the
// defaults otherwise: what game code calls to "mesh-explode" an object.
int explode(GameObject& obj);

// The designer-tuned explosion of one object. Exploding works whether or not
// the component is enabled.
class MeshExplosion : public Behaviour {
public:
    float piece_size = 0.5f;
    int max_pieces = 24;
    float force = 6.0f;
    float upward_bias = 0.5f;
    float spin = 360.0f;
    float piece_lifetime = 2.5f;
    float shrink_time = 0.6f;
    bool use_gravity = true;
    bool inherit_velocity = true;
    bool deactivate_object = false;
    bool piece_colliders = false;

    [[nodiscard]] ExplosionSettings settings() const;
    // Operation "Explode". Returns the pieces spawned (0 when nothing was visible).
    int explode();
    // Pieces spawned by this component so far, over all its explosions.
    [[nodiscard]] int pieces_spawned() const { return pieces_spawned_; }

    static void reflect(TypeBuilder<MeshExplosion>& t);

private:
    int pieces_spawned_ = 0;
};

// Registers MeshExplosion and ExplosionPiece (after the engine's types).
void register_shatter_kit_types();

}  // namespace engine
