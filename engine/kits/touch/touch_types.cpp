// Registration of the touch-control overlay's types.
#include "engine/engine_types.hpp"
#include "engine/kits/touch/touch_button.hpp"
#include "engine/kits/touch/touch_input.hpp"
#include "engine/kits/touch/touch_joystick.hpp"
#include "engine/kits/touch/touch_probe.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void register_touch_kit_types() {
    // Behaviour and RectLayout must be known before types that refer to them.
    register_engine_types();
    auto& r = registry();
    r.add<TouchJoystick, Behaviour>("TouchJoystick");
    r.add<TouchButton, Behaviour>("TouchButton");
    r.add<TouchProbe, Behaviour>("TouchProbe");
}

}  // namespace engine
