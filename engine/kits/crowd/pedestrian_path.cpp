/*
 * Answers the questions a walker asks of a route: which point is nearest, which comes next, and
 * which way is sideways there. The other queries go through count() and point(), which make the
 * same choice between children and stored positions, so moved markers count from the next call.
 * The route holds no walker's progress; index and direction stay with the caller.
 */
#include "engine/kits/crowd/pedestrian_path.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

int PedestrianPath::count() const {
    const int children = transform().child_count();
    return children > 0 ? children : static_cast<int>(positions.size());
}

// The index is not checked here. Children already give world positions; list entries still need
// the object's transform.
Vec3 PedestrianPath::point(int i) const {
    const Transform& t = transform();
    if (t.child_count() > 0) return t.child(i)->position();
    return t.transform_point(positions[static_cast<std::size_t>(i)]);
}

int PedestrianPath::nearest(Vec3 p) const {
    int best = -1;
    float best_d = 0;
    for (int i = 0, n = count(); i < n; ++i) {
        Vec3 d = point(i) - p;
        d.y = 0;  // a marker floating above the pavement is still the one beside the walker
        const float dd = d.sqr_length();
        // Strictly less, so of two equally near points the lower index wins.
        if (best < 0 || dd < best_d) best = i, best_d = dd;
    }
    return best;
}

int PedestrianPath::next(int index, int& direction) const {
    const int n = count();
    if (n < 2 || index < 0 || index >= n) return -1;
    if (direction >= 0) direction = 1;
    else direction = -1;
    const int step = index + direction;
    if (step >= 0 && step < n) return step;
    // With 4 points, index 3 and direction 1, step is 4: direction becomes -1 and the result is 2.
    // At least two points guarantee that this neighbour exists.
    if (ping_pong) {
        direction = -direction;
        return index + direction;
    }
    if (loop) return step < 0 ? n - 1 : 0;
    return -1;
}

Vec3 PedestrianPath::side(int i) const {
    const int n = count();
    if (n < 2 || i < 0 || i >= n) return {};
    // The way through point i: from the point before to the point after, so
    // a lane stays parallel to both pavements meeting at a corner.
    const bool wraps = loop && !ping_pong;
    const int before = i > 0 ? i - 1 : (wraps ? n - 1 : i);
    const int after = i < n - 1 ? i + 1 : (wraps ? 0 : i);
    Vec3 way = point(after) - point(before);
    way.y = 0;
    // A looping route of two points ends here too: both neighbours of point 0 are point 1.
    if (way.sqr_length() < 1e-8f) return {};
    way = way.normalized();
    // A quarter turn about up: a way of (0, 0, 1) gives (1, 0, 0).
    return {way.z, 0, -way.x};
}

void PedestrianPath::reflect(TypeBuilder<PedestrianPath>& t) {
    t.field("positions", &PedestrianPath::positions);
    t.field("loop", &PedestrianPath::loop);
    t.field("ping_pong", &PedestrianPath::ping_pong);
    t.field("width", &PedestrianPath::width);
    t.property<int>("count", [](const PedestrianPath& p) { return p.count(); });
}

}  // namespace engine
