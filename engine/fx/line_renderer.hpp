#pragma once
// A polyline drawn as a ribbon: the path line on the ground, the colouring
// mode's strokes. Its width and colour run from the start values at the first
// point to the end values at the last; its material's main texture can be
// scrolled and tiled (through material()).
#include <vector>

#include "engine/fx/renderer.hpp"

namespace engine {

// How the texture runs along the line.
enum class LineTextureMode {
    Stretch,  // once over the whole line
    Tile,     // repeating every world unit (times the tiling)
    DistributePerSegment,
    RepeatPerSegment,
};

class LineRenderer : public Renderer {
public:
    // With use_world_space the points are world positions; otherwise they
    // are in the object's space and move with it.
    bool use_world_space = true;
    bool loop = false;
    float start_width = 1;
    float end_width = 1;
    Color start_color = Color::white();
    Color end_color = Color::white();
    LineTextureMode texture_mode = LineTextureMode::Stretch;
    // Extra vertices rounding each corner and each end.
    int corner_vertices = 0;
    int cap_vertices = 0;

    [[nodiscard]] int position_count() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops points from the end.
    void set_position_count(int n);
    // Out-of-range indices are logged once and skipped.
    void set_position(int index, Vec3 p);
    [[nodiscard]] Vec3 get_position(int index) const;
    void set_positions(std::vector<Vec3> points) { positions_ = std::move(points); }
    [[nodiscard]] const std::vector<Vec3>& positions() const { return positions_; }
    // Point `index` in world space (as drawn).
    [[nodiscard]] Vec3 world_position(int index) const;
    // The line's length in world units, the closing segment included when looping.
    [[nodiscard]] float length() const;
    // Width and colour at a fraction (0..1) of the way along the points.
    [[nodiscard]] float width_at(float t) const;
    [[nodiscard]] Color color_at(float t) const;

    [[nodiscard]] Bounds bounds() const override;

    static void reflect(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vec3> positions_;
    bool warned_index_ = false;
};

}  // namespace engine
