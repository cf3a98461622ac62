#pragma once
// Calling a widget's listeners. Each widget event has two lists: bindings
// set in scene data (resolved at load) and callbacks added by game code at
// run time (a StaticEvent, so a callback whose owner is destroyed is
// skipped, and remove/remove_all take them out again).
#include <vector>

#include "engine/core/event.hpp"
#include "engine/reflect/binding.hpp"

namespace engine::ui {

// Calls every binding of `list`; one without a stored argument gets the
// widget's `value` (a slider's number, a field's text), one with a stored
// argument keeps it.
void invoke_with_value(const std::vector<Binding>& list, const Value& value);

}  // namespace engine::ui
