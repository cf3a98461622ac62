/*
 * Swaps the mesh renderer's whole material list for `_mat` when changeMat() is called, directly or
 * through the operation registered under that name.
 */
#include "game/city/change_material_ofthis_object.hpp"

#include "engine/fx/mesh_renderer.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void changeMaterialOfthisObject::changeMat() {
    if (auto* renderer = get_component<engine::MeshRenderer>()) renderer->set_shared_materials(_mat);
}

void changeMaterialOfthisObject::reflect(engine::TypeBuilder<changeMaterialOfthisObject>& t) {
    t.field("_mat", &changeMaterialOfthisObject::_mat);
    t.op("changeMat", &changeMaterialOfthisObject::changeMat);
}

}  // namespace game
