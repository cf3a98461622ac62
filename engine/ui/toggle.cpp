#include "engine/ui/toggle.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle_group.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

bool Toggle::loading() const { return game_object().world().building(); }

void Toggle::show() {
    if (Graphic* g = graphic.get()) g->set_enabled(on_);
}

void Toggle::set_is_on_silently(bool on) {
    on_ = on;
    show();
}

void Toggle::set_is_on(bool on) {
    // While a scene loads the state is only stored; the group sorts out its
    // toggles when they are enabled.
    if (loading()) {
        on_ = on;
        return;
    }
    if (on == on_) return;
    on_ = on;
    show();
    if (on_)
        if (ToggleGroup* g = joined_.get()) g->turned_on(*this);
    ui::invoke_with_value(on_value_changed, Value(on_));
    value_changed_listeners.raise(on_);
}

void Toggle::set_group(ToggleGroup* g) {
    leave();
    group_ = g;
    if (is_active_and_enabled()) join();
}

void Toggle::join() {
    ToggleGroup* g = group_.get();
    if (!g) return;
    joined_ = g;
    // The toggle already on keeps its place; this one gives way.
    bool other_on = on_ && g->any_toggles_on();
    g->add(*this);
    if (other_on) set_is_on(false);
}

void Toggle::leave() {
    if (ToggleGroup* g = joined_.get()) g->remove(*this);
    joined_ = nullptr;
}

bool Toggle::press() {
    if (!is_interactable()) return false;
    // In a group that must keep one on, the one that is on stays on.
    if (on_)
        if (ToggleGroup* g = joined_.get(); g && !g->allow_switch_off) return true;
    set_is_on(!on_);
    return true;
}

void Toggle::awake() { show(); }

void Toggle::on_enable() { join(); }

void Toggle::on_disable() { leave(); }

void Toggle::reflect(TypeBuilder<Toggle>& t) {
    t.field<bool>("interactable", &Toggle::interactable);
    t.property<bool>(
        "is_on", [](const Toggle& x) { return x.is_on(); }, [](Toggle& x, bool v) { x.set_is_on(v); });
    t.field("graphic", &Toggle::graphic);
    t.property<Ref<ToggleGroup>>(
        "group", [](const Toggle& x) { return Ref<ToggleGroup>(x.group()); },
        [](Toggle& x, Ref<ToggleGroup> g) { x.set_group(g.get()); });
    t.field("on_value_changed", &Toggle::on_value_changed);
    t.op("Press", &Toggle::press);
}

}  // namespace engine
