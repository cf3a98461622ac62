#pragma once
// Draws the mesh of the object's MeshFilter, sub-mesh i with material slot i.
#include "engine/fx/renderer.hpp"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    bool cast_shadows = true;
    bool receive_shadows = true;

    // The mesh's bounds in world space; at the object's position with no
    // size when it has no mesh.
    [[nodiscard]] Bounds bounds() const override;
    // The object's MeshFilter, if it has one.
    [[nodiscard]] MeshFilter* filter() const;

    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace engine
