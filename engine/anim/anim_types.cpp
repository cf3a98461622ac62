#include "engine/anim/anim_types.hpp"

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_anim_types() {
    // Behaviour must be registered first, as the base of both.
    register_engine_types();
    auto& r = registry();
    r.add<Animator, Behaviour>("Animator");
    r.add<Animation, Behaviour>("Animation");
}

}  // namespace engine
