/*
 * Keeps the list of joined toggles and switches them through Toggle::set_is_on, so each change
 * also updates its graphic and reaches its listeners. Toggles add and remove themselves as they
 * are enabled and disabled.
 */
#include "engine/ui/toggle_group.hpp"

#include <algorithm>

#include "engine/reflect/registry.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

// Returns a copy without the empty references, so a listener that changes toggles_ does not upset
// a caller's loop.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->is_on()) out.push_back(t);
    return out;
}

void ToggleGroup::set_all_toggles_off() {
    for (Toggle* t : toggles()) t->set_is_on(false);
}

void ToggleGroup::add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.emplace_back(&t);
}

void ToggleGroup::remove(const Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

// Switching off does not call back into the group, so this cannot recurse. The others report off
// before `on` reports its own change.
void ToggleGroup::turned_on(const Toggle& on) {
    for (Toggle* t : toggles())
        if (t != &on && t->is_on()) t->set_is_on(false);
}

void ToggleGroup::start() {
    if (allow_switch_off || any_toggles_on()) return;
    std::vector<Toggle*> all = toggles();
    if (!all.empty()) all.front()->set_is_on(true);
}

void ToggleGroup::reflect(TypeBuilder<ToggleGroup>& t) {
    t.field("allow_switch_off", &ToggleGroup::allow_switch_off);
    t.op("SetAllTogglesOff", &ToggleGroup::set_all_toggles_off);
}

}  // namespace engine
