#pragma once
// The opaque mesh parts of a view, grouped for drawing. Parts that look
// alike (the same part of the same mesh, shader variant, texture, colour,
// tiling and lights) become one instanced draw, so a city that repeats a few
// meshes many times costs a few draws; batches go nearest first, and the
// copies within a batch near to far, so the depth test spares the pixels
// hidden behind what is already drawn. Window-free, so the grouping is
// tested without a display.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/fx/matrix4.hpp"

namespace frontend {

constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 4;

// The lights one part is lit by, as the lit shader takes them.
struct LightSet {
    int directional = 0;
    int point = 0;
    float dir[kMaxDirectional * 3] = {};
    float dir_color[kMaxDirectional * 3] = {};
    float pos[kMaxPoint * 3] = {};
    float color[kMaxPoint * 3] = {};
    float range[kMaxPoint] = {};
    float spot_dir[kMaxPoint * 3] = {};
    float spot_cos[kMaxPoint] = {};
    bool operator==(const LightSet&) const = default;
};

// The distinct light sets of a frame; parts refer to theirs by index, so
// parts lit alike can share a draw and the lights are sent once.
class LightSets {
public:
    void clear();
    // The index of an equal set, added if new.
    int add(const LightSet& set);
    [[nodiscard]] const LightSet& operator[](int i) const { return sets_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] std::size_t size() const { return sets_.size(); }

private:
    std::vector<LightSet> sets_;
    std::vector<std::uint64_t> hashes_;
};

// Everything a part is drawn with; parts of equal state draw as one.
struct PartState {
    const void* mesh = nullptr;  // the GPU copy of the mesh
    std::uint32_t submesh = 0;
    unsigned program = 0;  // shader variant
    unsigned texture = 0;
    int lights = -1;  // into the frame's LightSets; -1 unlit
    engine::Color color;
    engine::Vec2 tiling{1, 1};
    engine::Vec2 offset{0, 0};
    // Placed by a mirroring matrix: its triangles wind the other way, so
    // it is drawn with the other front face.
    bool mirrored = false;
    // Has flat shapes seen from both sides: drawn without back-face culling.
    bool two_sided = false;
    bool operator==(const PartState&) const = default;
};

// A copy's placement as the lit shader's instance attributes take it.
struct InstanceData {
    float model[16];
    float normal[9];  // the upper 3x3 of the inverse transpose, column-major
};
[[nodiscard]] InstanceData instance_data(const engine::Mat4& model);

struct DrawPart {
    PartState state;
    float distance = 0;         // from the eye to the middle of the part's bounds
    std::uint32_t instance = 0;  // its placement in the frame's instance data
};

struct Batch {
    PartState state;
    std::uint32_t first = 0;  // into the order
    std::uint32_t count = 0;
};

// Groups `parts` into `batches` (cleared first), the batch holding the
// nearest part first; `order` gets the parts' instances batch by batch,
// near to far within each. Parts at equal distances keep the order given.
void make_batches(const std::vector<DrawPart>& parts, std::vector<Batch>& batches, std::vector<std::uint32_t>& order);

}  // namespace frontend
