// Registration of the engine's own component types.
#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/anim/anim_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/fx/fx_types.hpp"
#include "engine/nav/nav_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

// Registers the core types and then those of each system, once per run. Component comes first,
// then Transform and Behaviour, which name it as their base.
void register_engine_types() {
    static bool done = false;
    if (done) return;
    // Set before any work, because register_physics_types calls this function again from below.
    // Setting it at the end would let the two call each other without end. It also means that a
    // run cut short by an exception is not repeated by a later call.
    done = true;
    auto& r = registry();
    r.add<Component>("Component", [](TypeBuilder<Component>&) {});
    r.add<Transform, Component>("Transform", [](TypeBuilder<Transform>& t) {
        // World and local values are two views of one pose, so writing either changes what the
        // other reads.
        t.property<Vec3>("position", [](const Transform& x) { return x.position(); },
                         [](Transform& x, Vec3 v) { x.set_position(v); });
        t.property<Vec3>("local_position", [](const Transform& x) { return x.local_position(); },
                         [](Transform& x, Vec3 v) { x.set_local_position(v); });
        t.property<Vec3>("euler", [](const Transform& x) { return x.euler_angles(); },
                         [](Transform& x, Vec3 v) { x.set_euler_angles(v); });
        t.property<Vec3>("local_euler", [](const Transform& x) { return x.local_euler_angles(); },
                         [](Transform& x, Vec3 v) { x.set_local_euler_angles(v); });
        t.property<Vec3>("local_scale", [](const Transform& x) { return x.local_scale(); },
                         [](Transform& x, Vec3 v) { x.set_local_scale(v); });
        // Registered with a getter only, as it follows from the rotation.
        t.property<Vec3>("forward", [](const Transform& x) { return x.forward(); });
    });
    // Components that name Behaviour as their base get this property through the base chain and
    // needn't register it themselves.
    r.add<Behaviour, Component>("Behaviour", [](TypeBuilder<Behaviour>& t) {
        t.property<bool>("enabled", [](const Behaviour& b) { return b.enabled(); },
                         [](Behaviour& b, bool on) { b.set_enabled(on); });
    });
    // The systems' own types; each needs Behaviour registered first.
    register_ui_types();
    register_anim_types();
    register_audio_types();
    register_fx_types();
    register_nav_types();
    register_physics_types();
}

}  // namespace engine
