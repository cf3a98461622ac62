#pragma once
// Geometry the navigation mesh is baked from: a box or a flat plane in its
// object's world transform. A walkable source adds ground (the upward faces
// that are not too steep become its area); an obstacle (walkable false, or
// the area "Not Walkable") is solid that the mesh is carved around, with the
// agent radius kept clear of it.
//
// Where ground of different areas overlaps at one height, the higher area
// index wins.
//
// Sources are read when the mesh is baked. Enabling, disabling or destroying
// one rebakes the tiles it touches on the next navigation use; after moving
// or resizing one, call mark_changed().
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

struct NavBounds {
    Vec3 min{};
    Vec3 max{};
    [[nodiscard]] bool overlaps(const NavBounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    void add(Vec3 p);
    void add(const NavBounds& o) {
        add(o.min);
        add(o.max);
    }
};

class NavMeshSource : public Behaviour {
public:
    // "box" or "plane" (a plane lies in its local x-z plane, facing up).
    std::string shape = "box";
    // Edge lengths in local units (scaled by the transform); a plane uses x and z.
    Vec3 size{1, 1, 1};
    // Offset of the shape's centre from the object's origin, in local units.
    Vec3 center{};
    // Area of the polygons this source makes walkable.
    std::string area = "Walkable";
    bool walkable = true;

    // Walkable ground (false for obstacles and the "Not Walkable" area).
    [[nodiscard]] bool adds_ground() const;
    // Whether `shape` names a shape this source can make.
    [[nodiscard]] bool has_known_shape() const;
    // World-space triangles, appended as vertex triples (x, y, z per vertex,
    // three vertices per triangle), wound so upward faces have upward normals.
    void append_triangles(std::vector<float>& out) const;
    [[nodiscard]] NavBounds world_bounds() const;
    // The shape's corners in world space (four for a plane, eight for a box).
    [[nodiscard]] std::vector<Vec3> world_corners() const;
    // Tells the navigation mesh that this source moved or changed shape.
    void mark_changed();

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<NavMeshSource>& t);
};

}  // namespace engine
