#pragma once
// What the UI shows, in the order a frontend draws it: canvases back to
// front, each canvas's tree in hierarchy order (a parent under its
// children, earlier siblings under later ones).
#include <optional>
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
    // Where the masks above it let it show (engine/ui/rect_mask.hpp).
    std::optional<Rect> clip;
};

// Active, enabled graphics on active, enabled canvases; fully faded ones
// (alpha 0) and ones their masks hide wholly are left out.
[[nodiscard]] std::vector<DrawItem> draw_list(World& world);

}  // namespace ui

}  // namespace engine
