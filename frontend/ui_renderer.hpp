#pragma once
// Draws the UI over the scene: the engine's draw list (canvases back to
// front, graphics in hierarchy order, colours already tinted by buttons and
// faded by fade groups) as images with their fills, raw images, and texts,
// plus the caret of the input field being edited and a frame around the
// widget with the keyboard focus. Images are drawn whole, filled, nine-sliced
// or tiled. Masks clip what lies inside them (a scissor rectangle per batch).
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "frontend/font.hpp"
#include "frontend/gl_util.hpp"
#include "frontend/texture_cache.hpp"

namespace frontend {

class UiRenderer {
public:
    UiRenderer(bool es, TextureCache& textures, Font& font) : es_(es), textures_(textures), font_(font) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(std::string& error);
    // `seconds` is real time, for the caret's blink.
    void draw(engine::World& world, int width, int height, double seconds);

private:
    struct Vertex {
        engine::Vec2 position;
        engine::Vec2 uv;
        engine::Color color;
    };
    struct Batch {
        GLuint texture = 0;
        bool alpha_only = false;
        bool clipped = false;
        engine::Rect clip;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    void begin_batch(GLuint texture, bool alpha_only, const std::optional<engine::Rect>& clip);
    void quad(const engine::Rect& r, engine::Vec2 uv0, engine::Vec2 uv1, engine::Color c);
    GLuint atlas_texture(const GlyphAtlas& atlas);
    void focus_frame(engine::World& world);

    bool es_;
    TextureCache& textures_;
    Font& font_;
    // By what a batch samples: nothing (plain colour: the white texture),
    // a glyph atlas's alpha, or a picture. A software rasteriser runs every
    // branch for every pixel, and the UI's large panels are plain colour.
    enum Mode { Plain, Glyphs, Picture, kModes };
    gl::Program programs_[kModes];
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    struct AtlasTexture {
        GLuint id = 0;
        int generation = 0;
    };
    std::map<const GlyphAtlas*, AtlasTexture> atlases_;
};

}  // namespace frontend
