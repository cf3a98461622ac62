/*
 * Stores a line's points and answers what drawing it needs: world positions, length, width, colour
 * and bounds. Points are kept exactly as given, and world_position() converts them on each read,
 * so length() and bounds() follow the object when the points are in its space. Width and colour
 * are straight blends between the start and end values.
 */
#include "engine/fx/line_renderer.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/fx/fx_fields.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
constexpr fx_fields::EnumName<LineTextureMode> kModes[] = {
    {LineTextureMode::Stretch, "stretch"},
    {LineTextureMode::Tile, "tile"},
    {LineTextureMode::DistributePerSegment, "distribute_per_segment"},
    {LineTextureMode::RepeatPerSegment, "repeat_per_segment"}};
}

// A negative count empties the line instead of wrapping to a huge unsigned size.
void LineRenderer::set_position_count(int n) { positions_.resize(static_cast<std::size_t>(std::max(0, n))); }

void LineRenderer::set_position(int index, Vec3 p) {
    if (index < 0 || index >= position_count()) {
        // One flag serves the whole renderer, so after the first bad index later ones are skipped
        // silently, even if they differ.
        if (!warned_index_) {
            warned_index_ = true;
            log_error("LineRenderer on " + game_object().path() + ": point " + std::to_string(index) +
                      " is past its " + std::to_string(position_count()) + " points");
        }
        return;
    }
    positions_[static_cast<std::size_t>(index)] = p;
}

// Unlike set_position(), a bad index is not logged and reads as the zero vector.
Vec3 LineRenderer::get_position(int index) const {
    if (index < 0 || index >= position_count()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

Vec3 LineRenderer::world_position(int index) const {
    Vec3 p = get_position(index);
    return use_world_space ? p : transform().transform_point(p);
}

float LineRenderer::length() const {
    float total = 0;
    int n = position_count();
    for (int i = 1; i < n; ++i) total += distance(world_position(i - 1), world_position(i));
    // With two points the closing segment would retrace the only one and double the length, so
    // closing needs at least three.
    if (loop && n > 2) total += distance(world_position(n - 1), world_position(0));
    return total;
}

// From width 1 to 3, t = 0.25 gives 1 + 2 * 0.25 = 1.5; t outside 0..1 takes the nearer end's
// width.
float LineRenderer::width_at(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return start_width + (end_width - start_width) * t;
}

Color LineRenderer::color_at(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return {start_color.r + (end_color.r - start_color.r) * t, start_color.g + (end_color.g - start_color.g) * t,
            start_color.b + (end_color.b - start_color.b) * t, start_color.a + (end_color.a - start_color.a) * t};
}

Bounds LineRenderer::bounds() const {
    int n = position_count();
    if (n == 0) return {transform().position(), {}};
    // Starting from the first point keeps the world origin out of the box. A closing segment adds
    // nothing, as it runs between two points already inside.
    Bounds b{world_position(0), {}};
    for (int i = 1; i < n; ++i) b.encapsulate(world_position(i));
    // The ribbon reaches half its width beyond the points.
    b.expand(std::max(std::max(start_width, end_width), 0.0f));
    return b;
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.property<std::vector<Vec3>>(
        "positions", [](const LineRenderer& l) { return l.positions(); },
        [](LineRenderer& l, std::vector<Vec3> v) { l.set_positions(std::move(v)); });
    // Writing a count smaller than the current list drops points from its end, including ones just
    // set through "positions".
    t.property<int>(
        "position_count", [](const LineRenderer& l) { return l.position_count(); },
        [](LineRenderer& l, int n) { l.set_position_count(n); });
    t.field("use_world_space", &LineRenderer::use_world_space);
    t.field("loop", &LineRenderer::loop);
    t.field("start_width", &LineRenderer::start_width);
    t.field("end_width", &LineRenderer::end_width);
    t.field("start_color", &LineRenderer::start_color);
    t.field("end_color", &LineRenderer::end_color);
    fx_fields::named_enum(t, "texture_mode", &LineRenderer::texture_mode, kModes);
    t.field("corner_vertices", &LineRenderer::corner_vertices);
    t.field("cap_vertices", &LineRenderer::cap_vertices);
}

}  // namespace engine
