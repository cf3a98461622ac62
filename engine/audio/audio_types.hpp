#pragma once
// Registers the audio component types (AudioSource); called by
// register_engine_types() (engine/engine_types.hpp).
namespace engine {

void register_audio_types();

}  // namespace engine
