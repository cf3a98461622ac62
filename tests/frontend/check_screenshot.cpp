// Looks at a screenshot of mechcity as a player would, against the scene it
// shows: the same scene is run headless for the same frames at the same
// screen size, so the checker knows where each text's rectangle is and
// where the camera puts each object.
//
//   frontend_check_screenshot FILE.png --content DIR [--scene NAME] --frames N
//                             [--mode M] [--level L] [--robot R] [--open PATH]... [--close PATH]...
//                             [--press PATH]...
//                             [--shown PATH]... [--hidden PATH]...
//                             [--focused PATH] [--min-objects N]
//                             [--player-near-centre] [--sky MATERIAL] [--win-level] [--drawn PATH]...
//                             [--call TYPE.STATIC.OP[@FRAME]]...
//
// --mode, --level and --robot are the selection mechcity was given, and
// --call its calls, so the headless run opens the same level and gets to the
// same moment; --open and --close, the objects it switched on and off;
// --press, the buttons it pressed.
//
// Checks: the picture is not blank; every text on a canvas shows ink of its
// own colour inside its rectangle (the part its masks leave); every image
// with a sprite shows that sprite, tinted by its colour, where its pieces
// (whole, nine-sliced or tiled) put it and nothing drawn later covers it;
// what a mask hides of an element is not drawn outside the mask; every mesh whose middle the main camera
// sees (and no UI covers) differs there from the sky behind it; objects named
// with --shown are active and have texts on screen (each checked as above);
// texts or images named with --hidden (inactive or switched off) leave no
// trace; --focused PATH has the keyboard focus and its canvas's focus frame
// around it; with
// --player-near-centre, the gameplay director's active form (robot, car, a flyer or the dragon)
// lies in the middle of the picture and is drawn there; --drawn PATH: the
// outer parts of the meshes at PATH (a rotor's tips) differ from the ground
// just beyond them. --win-level wins the
// opened level as the window was told to (tests/frontend/win_level.hpp). Prints one line per
// check and ends with "N passed, M failed"; exits 1 when any failed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/fx/bounds.hpp"
#include "engine/fx/camera.hpp"
#include "engine/fx/camera_system.hpp"
#include "engine/fx/mesh.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/fx/render_settings.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frontend/font.hpp"
#include "frontend/image_file.hpp"
#include "frontend/session.hpp"
#include "frontend/sky.hpp"
#include "frontend/ui_geometry.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"
#include "tests/frontend/win_level.hpp"

namespace {

using engine::Color;
using engine::Rect;

struct Rgb {
    float r, g, b;
};

int passed = 0, failed = 0;

void report(bool ok, const std::string& what) {
    (ok ? passed : failed)++;
    std::cout << (ok ? "ok    " : "FAIL  ") << what << "\n";
}

class Picture {
public:
    explicit Picture(frontend::Pixels p) : p_(std::move(p)) {}
    [[nodiscard]] int width() const { return p_.width; }
    [[nodiscard]] int height() const { return p_.height; }
    // At a UI point (origin lower-left, y up).
    [[nodiscard]] Rgb at(int x, int y_up) const {
        const std::uint8_t* px = p_.at(x, p_.height - 1 - y_up);
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
    }
    [[nodiscard]] const frontend::Pixels& pixels() const { return p_; }

private:
    frontend::Pixels p_;
};

float difference(Rgb a, Rgb b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Counts the pixels of `r` (clipped to the picture) within `tolerance` of `c`.
int count_near(const Picture& pic, const Rect& r, Rgb c, float tolerance, int* total = nullptr) {
    int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    int x1 = std::min(pic.width(), static_cast<int>(std::ceil(r.x + r.width)));
    int y1 = std::min(pic.height(), static_cast<int>(std::ceil(r.y + r.height)));
    int n = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++all;
            if (difference(pic.at(x, y), c) <= tolerance) ++n;
        }
    if (total) *total = all;
    return n;
}

void check_not_blank(const Picture& pic) {
    std::map<std::uint32_t, int> colours;
    const auto& px = pic.pixels().rgba;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        ++colours[(static_cast<std::uint32_t>(px[i]) << 16) | (static_cast<std::uint32_t>(px[i + 1]) << 8) | px[i + 2]];
    int most = 0;
    for (auto& [c, n] : colours) most = std::max(most, n);
    const double share = static_cast<double>(most) / (static_cast<double>(px.size()) / 4);
    report(colours.size() >= 64, "not blank: " + std::to_string(colours.size()) + " distinct colours");
    char buf[96];
    std::snprintf(buf, sizeof buf, "no single colour covers the picture: the commonest covers %.0f%%", share * 100);
    report(share < 0.6, buf);
}

void check_texts(engine::World& world, const Picture& pic) {
    for (const engine::ui::DrawItem& item : engine::ui::draw_list(world)) {
        auto* text = dynamic_cast<const engine::Text*>(item.graphic);
        if (!text || text->text.empty()) continue;
        const std::string name =
            "text \"" + text->text + "\" (" + text->game_object().path() + ") at " + engine::to_string(item.rect);
        Rgb ink{item.color.r, item.color.g, item.color.b};
        // Thirty pixels of ink make a word; a lone narrow glyph ("i") has
        // fewer, so short texts need fewer per glyph.
        const int glyphs = static_cast<int>(std::count_if(text->text.begin(), text->text.end(),
                                                          [](char c) { return c != ' ' && c != '\n'; }));
        int least = std::clamp(8 * glyphs, 1, 30);
        // A text half out of its mask shows only the part inside.
        Rect shown = item.rect;
        if (item.clip) {
            auto both = frontend::intersect(item.rect, *item.clip);
            if (!both) continue;
            if (both->height < item.rect.height) least = std::max(1, least / 3);
            shown = *both;
        }
        int area = 0;
        int inside = count_near(pic, shown, ink, 0.12f, &area);
        if (item.color.a < 0.95f) {
            // Faded: its colour is blended with what lies under it, so count
            // the pixels pulled towards it from the rectangle's commonest colour.
            std::map<std::uint32_t, int> seen;
            int x0 = std::max(0, static_cast<int>(item.rect.x)), y0 = std::max(0, static_cast<int>(item.rect.y));
            int x1 = std::min(pic.width(), static_cast<int>(item.rect.x + item.rect.width));
            int y1 = std::min(pic.height(), static_cast<int>(item.rect.y + item.rect.height));
            Rgb common{0, 0, 0};
            int best = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Rgb c = pic.at(x, y);
                    auto key = (static_cast<std::uint32_t>(c.r * 255) << 16) | (static_cast<std::uint32_t>(c.g * 255) << 8) |
                               static_cast<std::uint32_t>(c.b * 255);
                    if (++seen[key] > best) {
                        best = seen[key];
                        common = c;
                    }
                }
            const float background_distance = difference(common, ink);
            int strokes = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (difference(pic.at(x, y), ink) + 0.15f < background_distance) ++strokes;
            report(strokes >= least && strokes < area * 0.8,
                   name + " (faded): " + std::to_string(strokes) + " pixels pulled towards its colour");
            continue;
        }
        // Ink of the text's colour inside, and not all of it (glyphs, not a block).
        report(inside >= least && inside < area * 0.8, name + ": " + std::to_string(inside) + " of " + std::to_string(area) +
                                                        " pixels in its colour");
    }
}

// Sprite images by file, read once.
class SpriteImages {
public:
    const frontend::Pixels* get(const engine::Sprite& s) {
        auto it = images_.find(s.file().string());
        if (it == images_.end()) {
            std::string error;
            auto px = frontend::read_image(s.file(), error);
            it = images_.emplace(s.file().string(), px ? std::move(*px) : frontend::Pixels{}).first;
        }
        return it->second.empty() ? nullptr : &it->second;
    }

private:
    std::map<std::string, frontend::Pixels> images_;
};

// What covers the picture over an item: the items drawn after it (a text by
// its ink, as the default font lays it out, not by its whole rectangle) and
// the focus frame.
struct Cover {
    std::vector<Rect> rects;

    bool covers(engine::Vec2 p) const {
        return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
            return Rect{r.x - 2, r.y - 2, r.width + 4, r.height + 4}.contains(p);
        });
    }
};

Rect covered_part(const engine::ui::DrawItem& item, frontend::Font& font) {
    Rect r = item.rect;
    if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
        auto frame = engine::ui::screen_frame(text->game_object());
        float px = text->font_size * (frame ? frame->scale.y : 1.0f);
        frontend::TextLayout l = frontend::layout_text(font, text->text, item.rect, px, text->alignment);
        r = l.atlas ? l.extent : Rect{};
    }
    if (item.clip) r = frontend::intersect(r, *item.clip).value_or(Rect{});
    return r;
}

std::vector<Cover> covers(engine::World& world, const std::vector<engine::ui::DrawItem>& items, frontend::Font& font) {
    std::vector<Rect> parts;
    for (const auto& item : items) parts.push_back(covered_part(item, font));
    std::vector<Rect> ring;
    if (engine::Selectable* s = engine::ui::selected(world))
        if (auto frame = engine::ui::screen_frame(s->game_object())) {
            float w = std::max(2.0f, 5 * frame->scale.y);
            const Rect& r = frame->rect;
            ring = {Rect{r.x - w, r.y - w, r.width + 2 * w, w}, Rect{r.x - w, r.y + r.height, r.width + 2 * w, w},
                    Rect{r.x - w, r.y, w, r.height}, Rect{r.x + r.width, r.y, w, r.height}};
        }
    std::vector<Cover> out(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (parts[j].width > 0) out[i].rects.push_back(parts[j]);
        out[i].rects.insert(out[i].rects.end(), ring.begin(), ring.end());
    }
    return out;
}

// Whether the texels within `reach` of (x, y) are all alike: only there does
// the filtered picture show the texel's colour exactly.
bool flat_around(const frontend::Pixels& tex, int x, int y, int reach) {
    const std::uint8_t* c = tex.at(x, y);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const std::uint8_t* n = tex.at(std::clamp(x + dx, 0, tex.width - 1), std::clamp(y + dy, 0, tex.height - 1));
            for (int k = 0; k < 4; ++k)
                if (std::abs(n[k] - c[k]) > 8) return false;
        }
    return true;
}

// Images with a sprite: at points across each piece the renderer draws (at
// most 24 pieces, spread over the image), the picture shows the sprite's
// texel there times the image's colour, unless something drawn later covers
// the point, a mask hides it, or the sprite is not opaque and even there.
void check_images(engine::World& world, const Picture& pic, frontend::Font& font) {
    SpriteImages sprites;
    const std::vector<engine::ui::DrawItem> items = engine::ui::draw_list(world);
    const std::vector<Cover> cover = covers(world, items, font);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::ui::DrawItem& item = items[i];
        auto* img = dynamic_cast<const engine::Image*>(item.graphic);
        if (!img || !img->sprite || img->image_type == engine::ImageType::Filled || item.color.a < 0.99f) continue;
        const frontend::Pixels* tex = sprites.get(*img->sprite.get());
        if (!tex) continue;
        const engine::Vec2 size{static_cast<float>(tex->width), static_cast<float>(tex->height)};
        auto frame = engine::ui::screen_frame(img->game_object());
        const float per_pixel = (frame ? frame->scale.y : 1.0f) / std::max(img->pixels_per_unit_multiplier, 0.01f);
        std::vector<frontend::ImagePiece> pieces;
        if (img->image_type == engine::ImageType::Sliced)
            pieces = frontend::sliced_pieces(item.rect, size, img->sprite->border(), per_pixel, img->fill_center);
        else if (img->image_type == engine::ImageType::Tiled)
            pieces = frontend::tiled_pieces(item.rect, size, img->sprite->border(), per_pixel, img->fill_center);
        else
            pieces.push_back({img->drawn_rect(item.rect, size), {0, 0}, {1, 1}});
        const std::size_t step = std::max<std::size_t>(1, pieces.size() / 24);
        // Texels a screen pixel spans, and one more for the filtering.
        const int reach = std::min(4, static_cast<int>(std::ceil(1 / std::max(per_pixel, 0.01f))) + 1);
        int checked = 0, right = 0;
        std::string worst;
        for (std::size_t k = 0; k < pieces.size(); k += step) {
            const frontend::ImagePiece& piece = pieces[k];
            if (piece.rect.width < 3 || piece.rect.height < 3) continue;
            // A few points across the piece: its middle and towards its sides,
            // where a frame's bands lie.
            for (float fy : {0.2f, 0.5f, 0.8f})
                for (float fx : {0.2f, 0.5f, 0.8f}) {
                    const engine::Vec2 p{piece.rect.x + piece.rect.width * fx, piece.rect.y + piece.rect.height * fy};
                    if (p.x < 1 || p.y < 1 || p.x >= pic.width() - 1 || p.y >= pic.height() - 1) continue;
                    if (item.clip && !item.clip->contains(p)) continue;
                    if (cover[i].covers(p)) continue;
                    const engine::Vec2 uv{piece.uv0.x + (piece.uv1.x - piece.uv0.x) * fx,
                                          piece.uv0.y + (piece.uv1.y - piece.uv0.y) * fy};
                    const int tx = std::clamp(static_cast<int>(uv.x * size.x), 0, tex->width - 1);
                    const int ty = std::clamp(static_cast<int>((1 - uv.y) * size.y), 0, tex->height - 1);
                    const std::uint8_t* t = tex->at(tx, ty);
                    if (t[3] < 250 || !flat_around(*tex, tx, ty, reach)) continue;
                    const Rgb want{t[0] / 255.0f * item.color.r, t[1] / 255.0f * item.color.g, t[2] / 255.0f * item.color.b};
                    const Rgb got = pic.at(static_cast<int>(p.x), static_cast<int>(p.y));
                    ++checked;
                    if (difference(want, got) <= 0.1f) {
                        ++right;
                    } else if (worst.empty()) {
                        char buf[160];
                        std::snprintf(buf, sizeof buf, "; at (%d, %d) wanted %.2f %.2f %.2f, got %.2f %.2f %.2f",
                                      static_cast<int>(p.x), static_cast<int>(p.y), want.r, want.g, want.b, got.r, got.g,
                                      got.b);
                        worst = buf;
                    }
                }
        }
        if (checked == 0) continue;  // wholly under what is drawn over it
        report(right == checked, "image " + img->game_object().path() + " (" + img->sprite->name() + ") at " +
                                     engine::to_string(item.rect) + ": " + std::to_string(right) + " of " +
                                     std::to_string(checked) + " points show its sprite" + worst);
    }
}

// What a mask hides stays hidden: where an element reaches at least 6
// pixels past its mask, the middle of that overhang does not show it.
void check_masked(engine::World& world, const Picture& pic) {
    for (const engine::ui::DrawItem& item : engine::ui::draw_list(world)) {
        auto* img = dynamic_cast<const engine::Image*>(item.graphic);
        if (!img || !item.clip || item.color.a < 0.99f) continue;
        const Rect& r = item.rect;
        const Rect& c = *item.clip;
        std::optional<engine::Vec2> out;
        const float mid_x = std::clamp(r.center().x, std::max(r.x, c.x), std::min(r.x + r.width, c.x + c.width));
        if (r.y + 6 < c.y) out = engine::Vec2{mid_x, (r.y + std::max(r.y, std::min(c.y, r.y + r.height))) / 2};
        else if (r.y + r.height > c.y + c.height + 6) out = engine::Vec2{mid_x, (c.y + c.height + r.y + r.height) / 2};
        if (!out || out->x < 0 || out->y < 0 || out->x >= pic.width() || out->y >= pic.height()) continue;
        // Its colour over a white sprite would be at most its colour; compare with it.
        Rgb col{item.color.r * 0.86f, item.color.g * 0.86f, item.color.b * 0.86f};
        Rgb got = pic.at(static_cast<int>(out->x), static_cast<int>(out->y));
        report(difference(col, got) > 0.1f, "masked " + img->game_object().path() + " is not drawn past its mask at (" +
                                                std::to_string(static_cast<int>(out->x)) + ", " +
                                                std::to_string(static_cast<int>(out->y)) + ")");
    }
}

// The keyboard focus is on `path`, framed in its canvas's focus colour.
void check_focused(engine::World& world, const Picture& pic, const std::string& path) {
    engine::GameObject* g = world.find_path(path);
    engine::Selectable* s = engine::ui::selected(world);
    if (!g || !s || &s->game_object() != g) {
        report(false, "focus on " + path + ": it is on " + (s ? s->game_object().path() : std::string("nothing")));
        return;
    }
    auto frame = engine::ui::screen_frame(*g);
    const engine::Canvas* canvas = engine::ui::root_canvas(*g);
    const float w = std::max(2.0f, 5 * frame->scale.y);
    const Rect r = frame->rect;
    const Rgb ring{canvas->focus_color.r, canvas->focus_color.g, canvas->focus_color.b};
    const engine::Vec2 sides[] = {{r.center().x, r.y - w / 2}, {r.center().x, r.y + r.height + w / 2},
                                  {r.x - w / 2, r.center().y}, {r.x + r.width + w / 2, r.center().y}};
    int shown = 0;
    for (engine::Vec2 p : sides)
        if (difference(pic.at(static_cast<int>(p.x), static_cast<int>(p.y)), ring) <= 0.1f) ++shown;
    report(shown == 4, "focus frame around " + path + ": " + std::to_string(shown) + " of 4 sides in the focus colour");
}

void check_hidden_image(engine::World& world, const Picture& pic, engine::GameObject& g, const engine::Image& img) {
    bool listed = false;
    for (const engine::ui::DrawItem& item : engine::ui::draw_list(world)) listed = listed || item.graphic == &img;
    auto rect = engine::ui::screen_rect(g);
    int n = rect ? count_near(pic, {rect->center().x - 2, rect->center().y - 2, 4, 4},
                              {img.color.r, img.color.g, img.color.b}, 0.1f)
                 : 0;
    report(!listed && n == 0, "hidden image " + g.path() + " is not drawn (" + std::to_string(n) + " pixels of its colour)");
}

void check_hidden(engine::World& world, const Picture& pic, const std::string& path) {
    engine::GameObject* g = world.find_path(path);
    const engine::Text* text = g ? g->get_component<engine::Text>() : nullptr;
    auto rect = g ? engine::ui::screen_rect(*g) : std::nullopt;
    if (const engine::Image* img = g ? g->get_component<engine::Image>() : nullptr; img && !text) {
        check_hidden_image(world, pic, *g, *img);
        return;
    }
    if (!text || !rect) {
        report(false, "hidden text " + path + " is in the scene");
        return;
    }
    int n = count_near(pic, *rect, {text->color.r, text->color.g, text->color.b}, 0.1f);
    report(n == 0 && !g->active_in_hierarchy(), "inactive text " + path + " is not drawn (" + std::to_string(n) + " pixels)");
}

// An object the player must see: active, with texts in the draw list (each
// of which check_texts looks at). Without this a panel that never opened
// would pass, having no texts to check.
void check_shown(engine::World& world, const std::string& path) {
    engine::GameObject* g = world.find_path(path);
    int texts = 0;
    for (const engine::ui::DrawItem& item : engine::ui::draw_list(world)) {
        auto* text = dynamic_cast<const engine::Text*>(item.graphic);
        if (!text || text->text.empty()) continue;
        for (const engine::Transform* t = &text->game_object().transform(); t; t = t->parent())
            if (&t->game_object() == g) {
                ++texts;
                break;
            }
    }
    const char* state = !g ? " is not in the scene" : g->active_in_hierarchy() ? " is active" : " is inactive";
    report(g && g->active_in_hierarchy() && texts > 0,
           "shown " + path + state + ", " + std::to_string(texts) + " texts on screen");
}

// A raw image showing what a camera draws into its texture must show a picture.
void check_camera_pictures(engine::World& world, const Picture& pic) {
    std::vector<std::string> targets;
    for (engine::Camera* c : world.find_objects_of_type<engine::Camera>())
        if (!c->target_texture.empty()) targets.push_back(c->target_texture);
    for (const engine::ui::DrawItem& item : engine::ui::draw_list(world)) {
        auto* raw = dynamic_cast<const engine::RawImage*>(item.graphic);
        if (!raw || raw->texture || std::find(targets.begin(), targets.end(), raw->texture_name) == targets.end()) continue;
        std::map<std::uint32_t, int> colours;
        for (int y = std::max(0, static_cast<int>(item.rect.y)); y < std::min(pic.height(), static_cast<int>(item.rect.y + item.rect.height)); ++y)
            for (int x = std::max(0, static_cast<int>(item.rect.x)); x < std::min(pic.width(), static_cast<int>(item.rect.x + item.rect.width)); ++x) {
                Rgb c = pic.at(x, y);
                ++colours[(static_cast<std::uint32_t>(c.r * 255) << 16) | (static_cast<std::uint32_t>(c.g * 255) << 8) |
                          static_cast<std::uint32_t>(c.b * 255)];
            }
        report(colours.size() >= 16, "camera picture \"" + raw->texture_name + "\" at " + engine::to_string(item.rect) +
                                         ": " + std::to_string(colours.size()) + " colours");
    }
}

// What the main camera shows where nothing is drawn, for telling drawn
// things from empty sky.
// The content the run reads, for a sky drawn from a texture.
engine::ContentLibrary* g_content = nullptr;

struct SkyView {
    engine::Camera* camera = nullptr;
    frontend::SkyPalette palette;
    // A textured sky (the planet's): the picture wrapped round the camera as
    // the renderer does it, tinted by the material's colour.
    std::optional<frontend::Pixels> texture;
    Color tint{1, 1, 1, 1};

    explicit SkyView(engine::World& world) : camera(engine::Camera::main(world)) {
        if (!camera) return;
        auto* rs = world.find_system<engine::RenderSettings>();
        const engine::Material* sky = rs && rs->sky() ? rs->sky().get() : nullptr;
        palette = frontend::sky_palette(sky ? sky->desc().color : camera->background_color);
        if (sky && !sky->desc().main_texture.empty() && g_content) {
            auto asset = g_content->find_asset(engine::AssetKind::Sprite, sky->desc().main_texture);
            if (auto* sprite = dynamic_cast<const engine::Sprite*>(asset.get())) {
                std::string error;
                texture = frontend::read_image(sprite->file(), error);
                tint = sky->desc().color;
            }
        }
    }

    [[nodiscard]] Color sky_at(engine::Vec3 dir) const {
        if (!texture) return frontend::sky_color(palette, dir.y);
        constexpr float kPi = 3.14159265f;
        const float u = std::atan2(dir.x, dir.z) / (2 * kPi) + 0.5f;
        const float v = std::asin(std::clamp(dir.y, -1.0f, 1.0f)) / kPi + 0.5f;
        // The top row of the picture is the top of the sky.
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(texture->width)), 0, texture->width - 1);
        const int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(texture->height)), 0, texture->height - 1);
        const std::uint8_t* p = texture->at(x, y);
        return {tint.r * static_cast<float>(p[0]) / 255, tint.g * static_cast<float>(p[1]) / 255,
                tint.b * static_cast<float>(p[2]) / 255, 1};
    }

    // How far the mean of the 5 x 5 patch at screen point `s` lies from the
    // sky the camera would show there.
    [[nodiscard]] float difference_at(const Picture& pic, engine::Vec2 s) const {
        Rgb mean{0, 0, 0};
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Rgb c = pic.at(std::clamp(static_cast<int>(s.x) + dx, 0, pic.width() - 1),
                               std::clamp(static_cast<int>(s.y) + dy, 0, pic.height() - 1));
                mean = {mean.r + c.r / 25, mean.g + c.g / 25, mean.b + c.b / 25};
            }
        Color sky = sky_at(camera->screen_point_to_ray({s.x, s.y, 0}).direction);
        return difference(mean, {sky.r, sky.g, sky.b});
    }
};

constexpr float kDrawnOverSky = 0.08f;

std::string at_point(engine::Vec3 s) {
    return "(" + std::to_string(static_cast<int>(s.x)) + ", " + std::to_string(static_cast<int>(s.y)) + ")";
}

std::string sky_note(float d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " differs from the sky by %.2f", d);
    return buf;
}

void check_objects(engine::World& world, const Picture& pic, int min_objects) {
    SkyView view(world);
    if (!view.camera) {
        report(min_objects == 0, min_objects == 0 ? "no main camera, no objects to check" : "a main camera to look through");
        return;
    }
    std::vector<Rect> ui;
    for (const auto& item : engine::ui::draw_list(world)) ui.push_back(item.rect);

    // Where an object should show: the middle of its bounds and the middle of
    // each of its parts (a mesh of several parts, two poles and a wire, can
    // leave its bounds' middle empty). It is drawn when one of the points in
    // view, clear of the UI, differs from the sky.
    auto in_view = [&](engine::Vec3 s) {
        if (s.z <= 0 || s.x < 3 || s.y < 3 || s.x >= pic.width() - 3 || s.y >= pic.height() - 3) return false;
        engine::Vec2 p{s.x, s.y};
        return std::none_of(ui.begin(), ui.end(), [&](const Rect& r) {
            return Rect{r.x - 4, r.y - 4, r.width + 8, r.height + 8}.contains(p);
        });
    };
    int checked = 0;
    for (engine::MeshRenderer* mr : world.find_objects_of_type<engine::MeshRenderer>()) {
        if (!mr->is_active_and_enabled() || !mr->filter() || !mr->filter()->has_mesh()) continue;
        std::vector<engine::Vec3> points = {mr->bounds().center};
        const engine::Transform& t = mr->transform();
        for (const engine::MeshPart& part : mr->filter()->mesh()->parts())
            points.push_back(t.transform_point(part.matrix.transform_point({0, 0, 0})));
        float best = -1;
        engine::Vec3 where{};
        for (engine::Vec3 point : points) {
            engine::Vec3 s = view.camera->world_to_screen_point(point);
            if (!in_view(s)) continue;
            float d = view.difference_at(pic, {s.x, s.y});
            if (d > best) {
                best = d;
                where = s;
            }
        }
        if (best < 0) continue;
        report(best > kDrawnOverSky, "object " + mr->game_object().path() + " at " + at_point(where) + sky_note(best));
        ++checked;
    }
    report(checked >= min_objects, std::to_string(checked) + " objects in view checked (at least " +
                                       std::to_string(min_objects) + ")");
}

// The player's form the main camera follows: the director's robot or car,
// whichever is active. Its meshes' joint middle must fall in the central half
// of the picture (each way) and show something other than sky there.
void check_player_near_centre(engine::World& world, const Picture& pic) {
    game::mycontroller* director = game::mycontroller::instance.get();
    if (!director) {
        report(false, "a gameplay director (mycontroller.instance) to find the player through");
        return;
    }
    engine::GameObject* player = nullptr;
    for (const game::GO* form : {&director->_myrobot, &director->_mycar, &director->Eagle, &director->Jet,
                                 &director->Hali, &director->Dragon})
        if (*form && (*form)->active_in_hierarchy()) {
            player = form->get();
            break;
        }
    if (!player) {
        report(false, "the player: none of mycontroller's forms (_myrobot, _mycar, Eagle, Jet, Hali, Dragon) is active");
        return;
    }
    std::optional<engine::Bounds> bounds;
    for (engine::MeshRenderer* mr : player->get_components_in_children<engine::MeshRenderer>()) {
        if (!mr->is_active_and_enabled() || !mr->filter() || !mr->filter()->has_mesh()) continue;
        if (bounds)
            bounds->encapsulate(mr->bounds());
        else
            bounds = mr->bounds();
    }
    const std::string name = "player " + player->path();
    if (!bounds) {
        report(false, name + " has a mesh to draw");
        return;
    }
    SkyView view(world);
    if (!view.camera) {
        report(false, "a main camera to look at " + name + " through");
        return;
    }
    engine::Vec3 s = view.camera->world_to_screen_point(bounds->center);
    const float w = static_cast<float>(pic.width()), h = static_cast<float>(pic.height());
    const bool central = s.z > 0 && s.x >= w * 0.25f && s.x <= w * 0.75f && s.y >= h * 0.25f && s.y <= h * 0.75f;
    report(central, name + " at " + at_point(s) + (s.z <= 0 ? " behind the camera" : "") +
                        (central ? " in" : " outside") + " the picture's central box");
    if (!central) return;
    float d = view.difference_at(pic, {s.x, s.y});
    report(d > kDrawnOverSky, name + " at " + at_point(s) + sky_note(d));
}

// The meshes at `path` (and under it) show in the picture. At the middle of
// each of their parts that lies away from the object's middle (a rotor's
// painted tips), the picture must differ from the point as far again
// outward, where the object is not, at every such part in view (two at
// least). An undrawn rotor leaves the tips across the street on the street:
// only those over the cabin or against the far crossing still differ.
void check_drawn(engine::World& world, const Picture& pic, const std::string& path) {
    engine::GameObject* g = world.find_path(path);
    if (!g || !g->active_in_hierarchy()) {
        report(false, "drawn " + path + (g ? " is inactive" : " is not in the scene"));
        return;
    }
    engine::Camera* camera = engine::Camera::main(world);
    std::vector<engine::MeshRenderer*> meshes;
    std::optional<engine::Bounds> bounds;
    for (engine::MeshRenderer* mr : g->get_components_in_children<engine::MeshRenderer>()) {
        if (!mr->is_active_and_enabled() || !mr->filter() || !mr->filter()->has_mesh()) continue;
        meshes.push_back(mr);
        if (bounds)
            bounds->encapsulate(mr->bounds());
        else
            bounds = mr->bounds();
    }
    if (!camera || !bounds) {
        report(false, "drawn " + path + (camera ? " has a mesh to draw" : ": a main camera to look through"));
        return;
    }
    std::vector<Rect> ui;
    for (const auto& item : engine::ui::draw_list(world)) ui.push_back(item.rect);
    auto in_view = [&](engine::Vec3 sp) {
        if (sp.z <= 0 || sp.x < 3 || sp.y < 3 || sp.x >= pic.width() - 3 || sp.y >= pic.height() - 3) return false;
        return std::none_of(ui.begin(), ui.end(), [&](const Rect& r) { return r.contains({sp.x, sp.y}); });
    };
    auto mean_at = [&](engine::Vec3 sp) {
        Rgb mean{0, 0, 0};
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                Rgb c = pic.at(std::clamp(static_cast<int>(sp.x) + dx, 0, pic.width() - 1),
                               std::clamp(static_cast<int>(sp.y) + dy, 0, pic.height() - 1));
                mean = {mean.r + c.r / 25, mean.g + c.g / 25, mean.b + c.b / 25};
            }
        return mean;
    };
    const engine::Vec3 middle = bounds->center;
    const float reach = bounds->extents().length();
    int ends = 0, differing = 0;
    float best = -1;
    engine::Vec3 where{};
    for (engine::MeshRenderer* mr : meshes)
        for (const engine::MeshPart& part : mr->filter()->mesh()->parts()) {
            const engine::Vec3 at = mr->transform().transform_point(part.matrix.transform_point({0, 0, 0}));
            if ((at - middle).length() < 0.25f * reach) continue;
            const engine::Vec3 beyond = at + (at - middle);
            const engine::Vec3 s = camera->world_to_screen_point(at), b = camera->world_to_screen_point(beyond);
            if (!in_view(s) || !in_view(b)) continue;
            ++ends;
            const float d = difference(mean_at(s), mean_at(b));
            if (d > kDrawnOverSky) ++differing;
            if (d > best) {
                best = d;
                where = s;
            }
        }
    char note[64];
    std::snprintf(note, sizeof note, "%.2f", best);
    report(ends >= 2 && differing == ends,
           "drawn " + path + ": " + std::to_string(differing) + " of " + std::to_string(ends) +
               " outer parts in view differ from the ground beyond" +
               (ends ? " (most at " + at_point(where) + ", by " + note + ")" : ""));
}

// The sky the world shows is material `name`, and the picture shows it: most
// points of a grid over the upper middle of the picture (where the HUD's
// corners and the player are not) have the sky's own colour there.
void check_sky(engine::World& world, const Picture& pic, const std::string& name) {
    auto* rs = world.find_system<engine::RenderSettings>();
    const std::string shown = rs && rs->sky() ? rs->sky()->name() : "";
    report(shown == name, "the sky is \"" + name + "\" (shown: \"" + shown + "\")");
    SkyView view(world);
    if (!view.camera) return;
    int points = 0, like = 0;
    for (int gy = 0; gy < 6; ++gy)
        for (int gx = 0; gx < 10; ++gx) {
            const float x = static_cast<float>(pic.width()) * (0.3f + 0.4f * static_cast<float>(gx) / 9);
            const float y = static_cast<float>(pic.height()) * (0.62f + 0.23f * static_cast<float>(gy) / 5);
            ++points;
            if (view.difference_at(pic, {x, y}) < 0.2f) ++like;
        }
    report(like * 10 >= points * 6, "the picture's sky looks like \"" + name + "\" at " + std::to_string(like) +
                                        " of " + std::to_string(points) + " points");
}

bool whole_number(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

int usage() {
    std::cerr << "usage: frontend_check_screenshot FILE.png --content DIR [--scene NAME] --frames N "
                 "[--mode M] [--level L] [--robot R] [--open PATH]... [--close PATH]... [--press PATH]... [--shown PATH]... [--hidden PATH]... [--focused PATH] [--min-objects N] "
                 "[--player-near-centre] [--sky MATERIAL] [--win-level] [--drawn PATH]... [--call TYPE.STATIC.OP[@FRAME]]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string file = argv[1];
    frontend::LaunchOptions o;
    o.screenshot = file;  // a screenshot run's set-up: in-memory store, fixed seed
    std::vector<std::string> hidden, shown, focused, drawn;
    int min_objects = 0;
    bool player_near_centre = false, win_level = false;
    std::string sky;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--player-near-centre") {
            player_near_centre = true;
            continue;
        }
        if (a == "--win-level") {
            win_level = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--content") {
            o.content = v;
        } else if (a == "--scene") {
            o.scene = v;
        } else if (a == "--open") {
            o.open.push_back(v);
        } else if (a == "--close") {
            o.close.push_back(v);
        } else if (a == "--shown") {
            shown.push_back(v);
        } else if (a == "--hidden") {
            hidden.push_back(v);
        } else if (a == "--drawn") {
            drawn.push_back(v);
        } else if (a == "--press") {
            o.presses.push_back(v);
        } else if (a == "--focused") {
            focused.push_back(v);
        } else if (a == "--sky") {
            sky = v;
        } else if (a == "--call") {
            auto c = frontend::parse_launch_call(v);
            if (!c) return usage();
            o.calls.push_back(std::move(*c));
        } else if (a == "--frames" || a == "--min-objects" || a == "--mode" || a == "--level" || a == "--robot") {
            int n = 0;
            if (!whole_number(v, n)) return usage();
            if (a == "--frames")
                o.frames = n;
            else if (a == "--min-objects")
                min_objects = n;
            else
                (a == "--mode" ? o.selection.mode : a == "--level" ? o.selection.level : o.selection.robot) = n;
        } else {
            return usage();
        }
    }
    std::string error;
    auto pixels = frontend::read_image(file, error);
    if (!pixels) {
        std::cerr << error << "\n";
        return 1;
    }
    Picture pic(std::move(*pixels));

    game::register_game_types();
    fixture::register_fixture_types();
    frontend::Session session(o);
    session.set_screen_size(pic.width(), pic.height());
    if (std::string err = session.open_first_scene(); !err.empty()) {
        std::cerr << err << "\n";
        return 1;
    }
    if (win_level)
        if (std::string err = wintest::win_first_level(); !err.empty()) {
            std::cerr << err << "\n";
            return 1;
        }
    engine::World& world = session.world();
    g_content = &session.content();
    for (int f = 0; f < o.frames; ++f) {
        session.make_calls(f);
        world.step(1.0 / 60.0);
    }

    frontend::Font font;
    std::string font_error;
    if (!font.load(frontend::kDefaultFontFile, font_error)) std::cerr << "font: " << font_error << "\n";

    check_not_blank(pic);
    check_texts(world, pic);
    check_images(world, pic, font);
    check_masked(world, pic);
    for (const auto& f : focused) check_focused(world, pic, f);
    for (const auto& p : shown) check_shown(world, p);
    for (const auto& h : hidden) check_hidden(world, pic, h);
    check_camera_pictures(world, pic);
    check_objects(world, pic, min_objects);
    if (player_near_centre) check_player_near_centre(world, pic);
    for (const auto& d : drawn) check_drawn(world, pic, d);
    if (!sky.empty()) check_sky(world, pic, sky);
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}
