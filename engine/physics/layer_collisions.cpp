/*
 * Switches collisions off between the listed pairs of layers while the component is enabled, and
 * on again when it is disabled. Enabling first turns the usable entries into integers; both
 * directions then work from that kept list, not from the editable field.
 */
#include "engine/physics/layer_collisions.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// NaN fails the first comparison, so it is turned away along with 2.5, -1 and 32.
bool whole_layer(float v) { return v >= 0 && v <= 31 && std::floor(v) == v; }
}  // namespace

void LayerCollisions::on_enable() {
    applied_.clear();
    for (std::size_t i = 0; i < ignored.size(); ++i) {
        const Vec2 p = ignored[i];
        if (!whole_layer(p.x) || !whole_layer(p.y)) {
            log_error("LayerCollisions on " + game_object().path() + ": ignored[" + std::to_string(i) +
                      "] is not a pair of layers from 0 to 31");
            continue;
        }
        applied_.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    apply(false);
}

void LayerCollisions::on_disable() {
    apply(true);
    applied_.clear();
}

void LayerCollisions::apply(bool collide) {
    Physics& physics = world().system<Physics>();
    for (const auto& [a, b] : applied_) physics.set_layers_collide(a, b, collide);
}

void LayerCollisions::reflect(TypeBuilder<LayerCollisions>& t) { t.field("ignored", &LayerCollisions::ignored); }

}  // namespace engine
