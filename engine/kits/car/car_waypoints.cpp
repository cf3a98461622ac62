/*
 * Presents child markers or stored positions as one indexed list of world points. count() and
 * point() must choose the source by the same test, or an index valid for one would be out of range
 * for the other.
 */
#include "engine/kits/car/car_waypoints.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

int CarWaypoints::count() const {
    const int children = transform().child_count();
    // Children win outright: 3 children and 5 positions count as 3.
    return children > 0 ? children : static_cast<int>(positions.size());
}

Vec3 CarWaypoints::point(int i) const {
    const Transform& t = transform();
    if (t.child_count() > 0) return t.child(i)->position();
    return t.transform_point(positions[static_cast<std::size_t>(i)]);
}

int CarWaypoints::nearest(Vec3 p) const {
    int best = -1;
    float best_d = 0;
    for (int i = 0, n = count(); i < n; ++i) {
        Vec3 d = point(i) - p;
        d.y = 0;  // a marker placed above the road is still the one beside the car
        const float dd = d.sqr_length();
        // The first point is taken whatever its distance, and on a tie the lower index stays.
        if (best < 0 || dd < best_d) best = i, best_d = dd;
    }
    return best;
}

void CarWaypoints::reflect(TypeBuilder<CarWaypoints>& t) {
    t.field("positions", &CarWaypoints::positions);
    t.field("loop", &CarWaypoints::loop);
}

}  // namespace engine
