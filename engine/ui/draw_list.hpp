#pragma once
// What the UI shows, in the order a frontend draws it: canvases back to
// front, each canvas's tree in hierarchy order (a parent under its
// children, earlier siblings under later ones).
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class World;
class Graphic;

namespace ui {

struct DrawItem {
    const Graphic* graphic = nullptr;
    Rect rect;
    // Colour with the button tint and fade-group alpha applied.
    Color color;
};

// Active, enabled graphics on active, enabled canvases; fully faded ones
// (alpha 0) are left out.
[[nodiscard]] std::vector<DrawItem> draw_list(World& world);

}  // namespace ui

}  // namespace engine
