#pragma once
// Where the coroutine frames of timed sequences live: slabs of the
// scheduler's own, by size class, rather than wherever the general heap
// finds room among the game's objects. Sequences started one after the
// other get frames side by side, so a frame's pass over them (in start
// order) walks memory forward.
#include <cstddef>

namespace engine {

// A frame of `size` bytes, aligned as operator new aligns.
void* alloc_sequence_frame(std::size_t size);
// Gives back a frame from alloc_sequence_frame; `size` as allocated.
void free_sequence_frame(void* frame, std::size_t size) noexcept;

}  // namespace engine
