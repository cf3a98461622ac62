#include "engine/ui/ui_event.hpp"

namespace engine::ui {

void invoke_with_value(const std::vector<Binding>& list, const Value& value) {
    // Copy: a listener may rewire the widget it is called from.
    std::vector<Binding> copy = list;
    for (const Binding& b : copy) {
        if (b.arg.is_none())
            b.invoke(value);
        else
            b.invoke();
    }
}

}  // namespace engine::ui
