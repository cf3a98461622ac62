#include "engine/ui/fill_scale.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/image.hpp"

namespace engine {

Transform& FillScale::scaled() {
    Transform* t = target.get();
    return t ? *t : transform();
}

void FillScale::awake() { full_x_ = scaled().local_scale().x; }

void FillScale::late_update() {
    const Image* img = image.get();
    if (!img) img = get_component<Image>();
    if (!img) return;
    Transform& t = scaled();
    Vec3 s = t.local_scale();
    // A zero scale makes a degenerate matrix; a sliver is as good as nothing.
    s.x = full_x_ * std::max(img->fill_amount(), 1e-4f);
    if (!(s == t.local_scale())) t.set_local_scale(s);
}

void FillScale::reflect(TypeBuilder<FillScale>& t) {
    t.field("image", &FillScale::image);
    t.field("target", &FillScale::target);
}

}  // namespace engine
