#pragma once
// One flying piece of a mesh explosion. It counts its own life, shrinks to
// nothing over its last moments and destroys its object. Unless a RigidBody
// moves the piece, it moves itself: launch velocity, gravity, tumbling, and a
// few damped bounces on the ground height found when it was spawned. It runs
// on the frame tick with scaled time, so pieces freeze while the game is
// paused.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class ExplosionPiece : public Behaviour {
public:
    Vec3 velocity{};
    Vec3 gravity{0, -9.81f, 0};
    Vec3 spin_axis{0, 1, 0};
    float spin_speed = 0;  // degrees per second
    float lifetime = 2.5f;
    float shrink_time = 0.6f;
    Vec3 size{1, 1, 1};  // full scale of the piece (its mesh is a unit box)
    bool has_floor = false;
    float floor_height = 0;
    // False when a RigidBody carries the piece.
    bool moves_itself = true;
    double age = 0;

    void update() override;

    static void reflect(TypeBuilder<ExplosionPiece>& t);
};

}  // namespace engine
