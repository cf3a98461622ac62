#pragma once
// Registers the animation component types (Animator, Animation); called by
// register_engine_types() (engine/engine_types.hpp).
namespace engine {

void register_anim_types();

}  // namespace engine
