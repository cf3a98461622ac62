#pragma once
// A path for AI-driven cars: the object's children in sibling order (so a
// designer lays a route out by placing markers), or, for an object without
// children, a list of positions in the object's own space.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class CarWaypoints : public Behaviour {
public:
    // Used only when the object has no children.
    std::vector<Vec3> positions;
    // After the last point, drive on to the first.
    bool loop = true;

    [[nodiscard]] int count() const;
    // World position of point i (0 <= i < count()).
    [[nodiscard]] Vec3 point(int i) const;
    // The index of the point nearest to `p` on the ground plane, or -1 when
    // there are none.
    [[nodiscard]] int nearest(Vec3 p) const;

    static void reflect(TypeBuilder<CarWaypoints>& t);
};

}  // namespace engine
