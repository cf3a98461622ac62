#pragma once
// The one way a weapon hits a destructible prop of the city: a prop that can
// still be hit (`_canthit` false) gets `_yesHit` and its `_update()`, which
// counts the hit and breaks the prop when its count is full.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game::combat {

// The hit call on one prop; false (and nothing done) when it can no longer
// be hit.
template <class Prop>
bool hit_prop(Prop& prop) {
    if (prop._canthit) return false;
    prop._yesHit = true;
    prop._update();
    return true;
}

// The guns' target props on `obj` itself: its destroyVehicle, else its
// destroyContainer, else its destroyCivilians. Only the first found is hit.
// Returns that prop (whether or not it could still be hit), or nullptr.
engine::Behaviour* hit_first_prop(engine::GameObject& obj);

// Writes the name of an object that a gun hit as a prop into the director's
// static `_name`.
void remember_hit_name(const engine::GameObject& obj);

}  // namespace game::combat
