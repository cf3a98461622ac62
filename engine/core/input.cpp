/*
 * Queues axis and button writes and applies them together in begin_frame(), so reads within a
 * frame agree. Names never written read as 0 or not pressed.
 */
#include "engine/core/input.hpp"

namespace engine {

void Input::set_axis(std::string_view name, float value) { pending_axes_.emplace_back(std::string(name), value); }

void Input::set_button(std::string_view name, bool down) { pending_buttons_.emplace_back(std::string(name), down); }

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool Input::button_down(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool Input::button_up(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

void Input::begin_frame() {
    for (auto& [n, b] : buttons_) b.down = b.up = false;
    for (auto& [n, v] : pending_axes_) axes_[n] = v;
    pending_axes_.clear();
    for (auto& [n, down] : pending_buttons_) {
        auto& b = buttons_[n];
        // Edges come from comparing with held, so repeating a press while held fires nothing. A
        // press and release queued in the same frame set both down and up and leave held false.
        if (down && !b.held) b.down = true;
        if (!down && b.held) b.up = true;
        b.held = down;
    }
    pending_buttons_.clear();
}

}  // namespace engine
