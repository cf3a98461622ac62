#pragma once
// Registers the types of the engine's systems: the object model's, then UI,
// animation, audio, effects, navigation and physics, each by its own
// function. A program calls this (and its kits' and game's) at start-up,
// before it loads content; every call after the first does nothing.
namespace engine {

void register_engine_types();

}  // namespace engine
