#pragma once
// Ad network handlers that hand their work over to the frame loop. The
// network calls back on its own threads; the returned handler only posts,
// and `work` runs on the frame thread at the next frame's first step, in
// arrival order, if the behaviour still exists then. So every flag, log line,
// store write and timed call of the ads behaviours happens on one thread.
#include <functional>
#include <memory>

#include "engine/core/handover_queue.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

namespace game {

template <class... Args, class B, class F>
std::function<void(const Args&...)> on_frame_loop(B& behaviour, F work) {
    std::weak_ptr<engine::HandOverQueue> queue = engine::world().handover_ptr();
    engine::Ref<B> self(&behaviour);
    return [queue, self, work](const Args&... args) {
        auto q = queue.lock();
        if (!q) return;
        q->post([self, work, args...] {
            if (B* b = self.get()) work(*b, args...);
        });
    };
}

}  // namespace game
