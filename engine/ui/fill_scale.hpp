#pragma once
// Shows an Image's fill on something that is not drawn by a canvas: a bar
// of meshes in the world (a health bar over a head). Each frame, after the
// frame tick, `target`'s local x scale becomes its scale at start times the
// fill amount of `image`; a mesh whose box starts at the target's origin
// then shrinks toward its left end as the fill drops.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Image;

class FillScale : public Behaviour {
public:
    // Unset: the Image on this object.
    Ref<Image> image;
    // Unset: this object.
    Ref<Transform> target;

    void awake() override;
    void late_update() override;

    static void reflect(TypeBuilder<FillScale>& t);

private:
    [[nodiscard]] Transform& scaled();
    float full_x_ = 1;
};

}  // namespace engine
