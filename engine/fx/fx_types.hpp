#pragma once
// Registration of the effect components (renderers, particles, lights,
// cameras, scene render settings) with the type registry.

namespace engine {

void register_fx_types();

}  // namespace engine
