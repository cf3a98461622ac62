#include "engine/sched/frame_pool.hpp"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENGINE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ENGINE_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t kStep = 16;  // sizes round up to this, and frames pack at it
// Frames up to this size come from the pool; a sequence with more locals
// than that is rare, and goes to the general heap.
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeChunk {
    FreeChunk* next;
};

struct SizeClass {
    FreeChunk* free = nullptr;  // the most recently freed first: still warm
    char* bump = nullptr;       // the unused rest of the newest slab
    char* bump_end = nullptr;
};

// Sequences are made and ended on the game's thread, but nothing stops a
// tool from running a world on another, so the pool is locked; the lock is
// taken on start and end only, never on a resume.
struct FramePool {
    std::mutex lock;
    std::array<SizeClass, kClasses> classes;
    std::vector<void*> slabs;  // kept for the life of the process
};

FramePool& pool() {
    // Never destroyed: frames may outlive any static (a world held by one).
    static FramePool* p = new FramePool;
    return *p;
}

std::size_t class_of(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* alloc_sequence_frame(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size, std::align_val_t{kStep});
    const std::size_t chunk = (class_of(size) + 1) * kStep;
    FramePool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& c = p.classes[class_of(size)];
    if (FreeChunk* f = c.free) {
        ENGINE_UNPOISON(f, chunk);
        c.free = f->next;
        return f;
    }
    if (c.bump == c.bump_end) {
        auto* slab = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kStep}));
        p.slabs.push_back(slab);
        c.bump = slab;
        c.bump_end = slab + kSlabBytes / chunk * chunk;
        ENGINE_POISON(slab, kSlabBytes);
    }
    void* out = c.bump;
    c.bump += chunk;
    ENGINE_UNPOISON(out, chunk);
    return out;
}

void free_sequence_frame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(frame, std::align_val_t{kStep});
        return;
    }
    const std::size_t chunk = (class_of(size) + 1) * kStep;
    FramePool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& c = p.classes[class_of(size)];
    auto* f = static_cast<FreeChunk*>(frame);
    f->next = c.free;
    c.free = f;
    // A frame touched after it ends is reported, as the general heap would.
    // (the link too: it is unpoisoned before it is read back).
    ENGINE_POISON(frame, chunk);
}

}  // namespace engine
