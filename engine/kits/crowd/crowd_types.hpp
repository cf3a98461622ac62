#pragma once
// Registration of the crowd kit's types with the type registry.
namespace engine {
// Registers PedestrianPath, Pedestrian and CrowdSpawner (and the engine
// types they refer to); safe to call more than once.
void register_crowd_kit_types();
}  // namespace engine
