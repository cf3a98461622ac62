#pragma once
// 2D contact volumes, in the x-y plane of the world (z is depth: it orders
// point tests, nothing else).
//
// A 2D collider moves with the nearest enabled RigidBody2D on its object or
// an ancestor; without one it is static, and setting its transform (position
// or rotation about z, a spinning wheel's segments, a tile slid on a grid)
// moves it: the move is synced before the next physics step.
//
// Callbacks go to every behaviour that also derives from Contact2DReceiver
// (contact_2d.hpp), enabled or not, on the collider's object and on its
// body's object when that is another. A pair is reported when either collider
// is a trigger, or when both are solid and at least one moves with a
// non-static body (kinematic ones included: a kinematic pointer touching a
// wheel's segments is a contact). Colliders on one object or one body never
// pair. Disabling, deactivating or destroying ends overlaps with an exit.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RigidBody2D;
class Physics2D;

// A 2D collider's area in its object's space, before the object's scale.
struct Collider2DShape {
    enum class Kind : std::uint8_t { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 offset{};
    Vec2 size{1, 1};     // Box: full size
    float radius = 0.5f;  // Circle

    [[nodiscard]] bool same_as(const Collider2DShape& o) const;
};

class Collider2D : public Behaviour {
public:
    bool is_trigger = false;
    Vec2 offset{};

    // The body it moves with, as of the last sync; nullptr when static.
    [[nodiscard]] RigidBody2D* attached_rigid_body() const;
    virtual void describe(Collider2DShape& out) const = 0;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<Collider2D>& t);

private:
    friend class Physics2D;
    int slot_ = -1;
};

}  // namespace engine
