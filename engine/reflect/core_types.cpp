// Registration of the object model's own types: every other type derives
// from one of these, so each module's registration starts here.
#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

// Component goes first because add reads the base's slot at the moment a type is registered;
// Transform and Behaviour would otherwise get a null base. A repeated call changes nothing, since
// add returns early for a type that has a slot.
void register_core_types() {
    auto& r = registry();
    r.add<Component>("Component", [](TypeBuilder<Component>&) {});
    r.add<Transform, Component>("Transform", [](TypeBuilder<Transform>& t) {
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
        // No setter is given, so property marks it read-only and a write returns an error text
        // instead of turning the transform.
        t.property<Vec3>("forward", [](const Transform& x) { return x.forward(); });
    });
    r.add<Behaviour, Component>("Behaviour", [](TypeBuilder<Behaviour>& t) {
        // Lookups follow the base chain, so this name also works on types derived from Behaviour,
        // unless a nearer type registers it again.
        t.property<bool>("enabled", [](const Behaviour& b) { return b.enabled(); },
                         [](Behaviour& b, bool on) { b.set_enabled(on); });
    });
}

}  // namespace engine
