#pragma once
// The renderer of an animated character model. Headless it is a mesh
// renderer under its own name: the game swaps its material slots (robot
// skins) and the frontend poses nothing beyond the object's transforms.
#include "engine/fx/mesh_renderer.hpp"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // Keep the model drawn even when its bounds leave the view (animated
    // limbs reach beyond the bind pose).
    bool update_when_offscreen = false;

    static void reflect(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace engine
