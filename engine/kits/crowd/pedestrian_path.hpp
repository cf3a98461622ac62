#pragma once
// A walking route for civilians: the object's children in sibling order (a
// designer lays a pavement out by placing markers), or, for an object
// without children, a list of positions in the object's own space.
//
// At the ends a route either wraps to its first point (`loop`), turns back
// (`ping_pong`, which wins over `loop`), or ends. `width` is the width of the
// pavement: each walker keeps a lane somewhere inside it, so a crowd does not
// walk single file along the markers.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class PedestrianPath : public Behaviour {
public:
    // Used only when the object has no children.
    std::vector<Vec3> positions;
    bool loop = true;
    bool ping_pong = false;
    // Metres across; walkers spread over +-width/2 beside the markers.
    float width = 1.0f;

    [[nodiscard]] int count() const;
    // World position of point i (0 <= i < count()).
    [[nodiscard]] Vec3 point(int i) const;
    // The index of the point nearest `p` on the ground plane; -1 without points.
    [[nodiscard]] int nearest(Vec3 p) const;
    // The point after `index` when walking in `direction` (+1 or -1), turning
    // `direction` round at the ends of a ping-pong route. -1 where the route
    // ends (or has fewer than two points).
    [[nodiscard]] int next(int index, int& direction) const;
    // Horizontal unit vector across the route at point i (to the right of
    // the way from point 0 on); zero where the route gives no direction.
    [[nodiscard]] Vec3 side(int i) const;

    static void reflect(TypeBuilder<PedestrianPath>& t);
};

}  // namespace engine
