#pragma once
// Registers the component types of every kit (after the engine's own).
namespace engine {
void register_kit_types();
}
