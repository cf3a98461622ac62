#include "engine/audio/audio_types.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_audio_types() {
    // Behaviour must be registered first, as the base.
    register_engine_types();
    registry().add<AudioSource, Behaviour>("AudioSource");
}

}  // namespace engine
