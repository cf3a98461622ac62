/*
 * Turns the world's UI into one array of coloured, textured triangles and draws it from a single
 * upload per frame. draw() walks the draw list in order and expands texts, images and raw images
 * into vertices, while begin_batch() splits the array wherever the texture, its use as alpha or
 * the clip changes. Batches are drawn in the order they were made, so later items cover earlier
 * ones and the focus ring, added last, lies on top. init() must have succeeded, and the same GL
 * context be current, before draw() is called.
 */
#include "frontend/ui_renderer.hpp"

#include <cmath>
#include <optional>

#include "engine/ui/canvas.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frontend/ui_geometry.hpp"

namespace frontend {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Positions are screen pixels counted from the lower left: on an 800 x 600 view (0, 0) becomes
// (-1, -1) and (400, 300) becomes (0, 0), so y needs no flip. The attribute locations must match
// those that init() sets up.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// MODE 0 plain colour (what the white texture would give exactly), 1 a
// glyph atlas's alpha, 2 a picture.
const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
#if MODE == 0
    o_color = v_color;
#elif MODE == 1
    o_color = v_color * vec4(1.0, 1.0, 1.0, texture(u_tex, v_uv).r);
#else
    o_color = v_color * texture(u_tex, v_uv);
#endif
}
)";

}  // namespace

// The GL context must still be current here. Only the atlas textures are deleted; the sprite and
// white textures belong to the texture cache.
UiRenderer::~UiRenderer() {
    for (auto& [a, t] : atlases_) glDeleteTextures(1, &t.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// Builds one program per mode from the same source, with the MODE define put in front. A failed
// build returns before any buffer is made, leaving its message in `error`.
bool UiRenderer::init(std::string& error) {
    for (int m = 0; m < kModes; ++m)
        if (!programs_[m].build(es_, kUiVertex, "#define MODE " + std::to_string(m) + "\n" + kUiFragment, error))
            return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the layout along with the buffer bound at each pointer call, so
    // vbo_ has to be bound first. draw() then needs only to bind vao_ to get the layout back.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

// Textures are cached by the atlas's address and remade in full when its generation has moved on.
// A new atlas gets an entry with id 0, which leads straight to the upload.
GLuint UiRenderer::atlas_texture(const GlyphAtlas& atlas) {
    AtlasTexture& t = atlases_[&atlas];
    if (t.id && t.generation == atlas.generation) return t.id;
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = gl::upload_alpha(atlas.alpha.data(), atlas.width, atlas.height);
    t.generation = atlas.generation;
    return t.id;
}

// Only the last batch is a candidate for joining, which keeps the painting order: pictures A, B, A
// make three batches, while A, A, B make two.
void UiRenderer::begin_batch(GLuint texture, bool alpha_only, const std::optional<Rect>& clip) {
    if (!batches_.empty()) {
        const Batch& b = batches_.back();
        // The rectangles are compared only when both sides are clipped, as an unclipped batch has
        // no meaningful clip.
        bool same_clip = b.clipped == clip.has_value() && (!clip || b.clip == *clip);
        if (b.texture == texture && b.alpha_only == alpha_only && same_clip) return;
    }
    Batch b;
    b.texture = texture;
    b.alpha_only = alpha_only;
    b.clipped = clip.has_value();
    if (clip) b.clip = *clip;
    // The batch starts where the shared array ends now; whoever adds vertices must also raise its
    // count, or they are not drawn.
    b.first = vertices_.size();
    batches_.push_back(b);
}

// Needs a batch begun beforehand, since it adds to the last one. uv0 belongs to the lower-left
// corner and uv1 to the upper-right; the two triangles share the diagonal between them.
void UiRenderer::quad(const Rect& r, Vec2 uv0, Vec2 uv1, Color c) {
    Vertex a{{r.x, r.y}, {uv0.x, uv0.y}, c};
    Vertex b{{r.x + r.width, r.y}, {uv1.x, uv0.y}, c};
    Vertex d{{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, c};
    Vertex e{{r.x, r.y + r.height}, {uv0.x, uv1.y}, c};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    batches_.back().count += 6;
}

void UiRenderer::focus_frame(engine::World& world) {
    // A ring just outside the widget with the keyboard focus, in its canvas's focus colour.
    engine::Selectable* s = engine::ui::selected(world);
    if (!s) return;
    auto frame = engine::ui::screen_frame(s->game_object());
    const engine::Canvas* canvas = engine::ui::root_canvas(s->game_object());
    if (!frame || !canvas) return;
    Color c = canvas->focus_color;
    // The ring fades together with the groups the widget is in.
    c.a *= engine::ui::group_alpha(s->game_object());
    // Five canvas units, but at least 2 pixels: a scale of 2 gives 10, a scale of 0.3 gives 1.5
    // and is raised to 2.
    const float w = std::max(2.0f, 5 * frame->scale.y);
    const Rect r = frame->rect;
    begin_batch(textures_.white().id, false, engine::ui::clip_rect(s->game_object()));
    // The lower and upper strips include the corners and the side strips do not, so nothing
    // overlaps and a translucent ring has an even tone. Around a 100 x 40 widget with w = 5 they
    // are 110 x 5 and 5 x 40.
    quad({r.x - w, r.y - w, r.width + 2 * w, w}, {0, 0}, {1, 1}, c);
    quad({r.x - w, r.y + r.height, r.width + 2 * w, w}, {0, 0}, {1, 1}, c);
    quad({r.x - w, r.y, w, r.height}, {0, 0}, {1, 1}, c);
    quad({r.x + r.width, r.y, w, r.height}, {0, 0}, {1, 1}, c);
}

void UiRenderer::draw(engine::World& world, int width, int height, double seconds) {
    vertices_.clear();
    batches_.clear();
    engine::InputField* editing = engine::ui::focused_input(world);

    for (const engine::ui::DrawItem& item : engine::ui::draw_list(world)) {
        const engine::GameObject& obj = item.graphic->game_object();
        const std::optional<Rect>& clip = item.clip;

        if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
            auto frame = engine::ui::screen_frame(obj);
            float scale = frame ? frame->scale.y : 1.0f;
            TextLayout layout = layout_text(font_, text->text, item.rect, text->font_size * scale, text->alignment);
            if (layout.atlas && !layout.quads.empty()) {
                begin_batch(atlas_texture(*layout.atlas), true, clip);
                // Atlas rows run from the top, so v0 is the glyph's top edge.
                for (const TextQuad& q : layout.quads) quad(q.rect, {q.u0, q.v1}, {q.u1, q.v0}, item.color);
            }
            // The caret of the field being edited, blinking twice a second.
            if (editing && editing->text_display.get() == text && std::fmod(seconds, 1.0) < 0.5 && layout.atlas) {
                // With no line height from the layout, the font size stands in, so the caret still
                // has a height.
                float h = layout.line_height > 0 ? layout.line_height : text->font_size * scale;
                // The atlas's descent is in its own pixel size and is rescaled to the drawn one:
                // -8 in an atlas of 32, for text drawn at 16, becomes -4.
                float descent = layout.atlas->descent * (text->font_size * scale / static_cast<float>(layout.atlas->pixel_size));
                begin_batch(textures_.white().id, false, clip);
                quad({layout.end.x + 1, layout.end.y + descent, std::max(1.0f, scale * 2), h * 0.9f}, {0, 0}, {1, 1}, item.color);
            }
            continue;
        }
        if (auto* img = dynamic_cast<const engine::Image*>(item.graphic)) {
            const Texture& tex = img->sprite ? textures_.sprite(*img->sprite.get()) : textures_.white();
            Rect full = img->drawn_rect(item.rect, {static_cast<float>(tex.width), static_cast<float>(tex.height)});
            // Begun before it is known whether anything will be drawn; a batch left without
            // vertices is skipped when drawing.
            begin_batch(tex.id, false, clip);
            const bool sliced = img->image_type == engine::ImageType::Sliced, tiled = img->image_type == engine::ImageType::Tiled;
            if (img->sprite && (sliced || tiled)) {
                auto frame = engine::ui::screen_frame(obj);
                // Screen pixels per texture pixel: a scale of 1 with a multiplier of 2 gives 0.5.
                // The floor of 0.01 keeps a multiplier of 0 from dividing by zero.
                float per_pixel = (frame ? frame->scale.y : 1.0f) / std::max(img->pixels_per_unit_multiplier, 0.01f);
                Vec2 size{static_cast<float>(tex.width), static_cast<float>(tex.height)};
                const engine::SpriteBorder& border = img->sprite->border();
                // Both kinds are cut from item.rect, not from `full`, because the border pieces do
                // the fitting to the rectangle.
                auto pieces = sliced ? sliced_pieces(item.rect, size, border, per_pixel, img->fill_center)
                                     : tiled_pieces(item.rect, size, border, per_pixel, img->fill_center);
                for (const ImagePiece& p : pieces) quad(p.rect, p.uv0, p.uv1, item.color);
                continue;
            }
            bool radial = img->image_type == engine::ImageType::Filled &&
                          img->fill_method != engine::FillMethod::Horizontal &&
                          img->fill_method != engine::FillMethod::Vertical;
            // Images that are not of the Filled type come this way too, along with the horizontal
            // and vertical fills.
            if (!radial) {
                Rect part = img->filled_rect(full);
                if (part.width <= 0 || part.height <= 0) continue;
                // The filled part shows its share of the picture, not a squeezed whole.
                Vec2 uv0 = fraction_in(full, part.min()), uv1 = fraction_in(full, part.max());
                quad(part, uv0, uv1, item.color);
            } else {
                std::vector<Vec2> fan = radial_fill_polygon(full, img->radial_fill(full));
                // A fan of n points makes n - 2 triangles around the pivot: five points give
                // three. An empty fan gives none, as i + 1 < size fails at once.
                for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
                    for (Vec2 p : {fan[0], fan[i], fan[i + 1]})
                        vertices_.push_back({p, fraction_in(full, p), item.color});
                    // These vertices bypass quad(), so the batch's count is raised here.
                    batches_.back().count += 3;
                }
            }
            continue;
        }
        if (auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic)) {
            // A sprite set directly wins over a name. An empty name yields null and falls back to
            // white, which shows the plain item colour.
            const Texture* tex = raw->texture ? &textures_.sprite(*raw->texture.get()) : textures_.named(raw->texture_name);
            if (!tex) tex = &textures_.white();
            begin_batch(tex->id, false, clip);
            const Rect& uv = raw->uv_rect;
            quad(item.rect, {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}, item.color);
        }
    }
    focus_frame(world);
    // With nothing to draw, the GL state is left untouched.
    if (vertices_.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is weighted by the source alpha, but alpha itself is added in full so that coverage
    // builds up: alpha 0.5 over an opaque pixel gives 0.5 + 0.5 = 1, where the colour factors
    // would give 0.75 and leave the target see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniform values belong to a program, so each one needs the current size.
    for (gl::Program& p : programs_) {
        p.use();
        glUniform2f(p.loc("u_screen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(p.loc("u_tex"), 0);
    }
    // The loop above left the last program in use; -1 matches no mode, so the first batch drawn
    // selects its own.
    int mode = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor box counts whole pixels from the lower left, as the UI does, so the clip
            // needs no flip.
            glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                      static_cast<GLsizei>(std::ceil(b.clip.width)), static_cast<GLsizei>(std::ceil(b.clip.height)));
        } else {
            // An earlier batch may have left the test on.
            glDisable(GL_SCISSOR_TEST);
        }
        // Glyphs are decided first, by the flag; after that the white texture's id picks the plain
        // program, which does not sample.
        const int m = b.alpha_only ? Glyphs : b.texture == textures_.white().id ? Plain : Picture;
        if (m != mode) {
            programs_[m].use();
            mode = m;
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // Depth test and face culling stay off after this call, so a later pass that needs them must
    // enable them itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace frontend
