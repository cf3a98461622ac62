#pragma once
// A scene's table of layers whose colliders never meet, set by the designer
// on one object of the scene: each entry of `ignored` is a pair of layers
// (0 to 31, either order, a layer with itself too). While the component is
// enabled its pairs do not meet (Physics::set_layers_collide); disabled, they
// meet again. A pair outside 0 to 31 is logged with the object and the field
// and left out.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class LayerCollisions : public Behaviour {
public:
    std::vector<Vec2> ignored;

    void on_enable() override;
    void on_disable() override;

    static void reflect(TypeBuilder<LayerCollisions>& t);

private:
    void apply(bool collide);
    // The pairs applied when enabled, so a later edit of the field cannot
    // leave a pair ignored after disabling.
    std::vector<std::pair<int, int>> applied_;
};

}  // namespace engine
