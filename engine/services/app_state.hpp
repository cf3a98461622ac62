#pragma once
// The application's state notice: foreground or background. The window
// raises it when it gains or loses focus; the console's `app` command raises
// it headless. Raised on the frame thread.
#include "engine/core/event.hpp"

namespace engine {

enum class AppState { Foreground, Background };

inline StaticEvent<AppState>& app_state_changed() {
    static StaticEvent<AppState> event;
    return event;
}

}  // namespace engine
