/*
 * Turns a gun's strike on an object into at most one prop hit, and records the struck object's
 * name for the director.
 */
#include "game/combat/weapons/prop_hit.hpp"

#include "game/city/destroy_civilians.hpp"
#include "game/city/destroy_container.hpp"
#include "game/city/destroy_vehicle.hpp"
#include "game/director/mycontroller.hpp"

namespace game::combat {

engine::Behaviour* hit_first_prop(engine::GameObject& obj) {
    if (auto* v = obj.get_component<destroyVehicle>()) {
        // The result of hit_prop is ignored: a vehicle past hitting still ends the search, so a
        // container beside it is not tried.
        hit_prop(*v);
        return v;
    }
    if (auto* c = obj.get_component<destroyContainer>()) {
        hit_prop(*c);
        return c;
    }
    if (auto* p = obj.get_component<destroyCivilians>()) {
        hit_prop(*p);
        return p;
    }
    return nullptr;
}

void remember_hit_name(const engine::GameObject& obj) { mycontroller::_name = obj.name(); }

}  // namespace game::combat
