#pragma once
// A UI toggle: an on/off switch (sound on, a tab of a shop). A click flips
// it, and each change calls the value-changed bindings with the new state,
// then the run-time callbacks. Its graphic (a tick, a lit frame) is drawn
// only while it is on. In a toggle group, at most one toggle is on: turning
// one on turns the others off, and clicking the one that is on leaves it on
// unless the group allows switching off.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    // Bindings without a stored argument get the new state.
    std::vector<Binding> on_value_changed;
    StaticEvent<bool> value_changed_listeners;
    // Enabled while the toggle is on, disabled while it is off.
    Ref<Graphic> graphic;

    [[nodiscard]] bool is_on() const { return on_; }
    // Reports a change (and, turning on, switches the group's others off).
    void set_is_on(bool on);
    // Changes the state and its graphic without calling anybody or the group.
    void set_is_on_silently(bool on);

    [[nodiscard]] ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group and joins the new one (while enabled); a toggle
    // that is on and joins a group that already has one on turns off.
    void set_group(ToggleGroup* g);

    // A click: flips the state, within the group's rule. False (and nothing
    // happens) when the toggle does not take presses.
    bool press();
    bool submit() override { return press(); }

    std::uint64_t add_listener(std::function<void(bool)> fn) { return value_changed_listeners.add(nullptr, std::move(fn)); }
    std::uint64_t add_listener(Object* owner, std::function<void(bool)> fn) {
        return value_changed_listeners.add(owner, std::move(fn));
    }
    void remove_listener(std::uint64_t token) { value_changed_listeners.remove(token); }
    void remove_all_listeners() { value_changed_listeners.clear(); }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override { value_changed_listeners.clear(); }

    void handle_click() override { press(); }

    static void reflect(TypeBuilder<Toggle>& t);

private:
    void show();
    void join();
    void leave();
    [[nodiscard]] bool loading() const;

    bool on_ = true;
    Ref<ToggleGroup> group_;
    // The group this toggle is registered with while enabled.
    Ref<ToggleGroup> joined_;
};

}  // namespace engine
