// Looks at a screenshot of mechcity as a player would, against the scene it
// shows: the same scene is run headless for the same frames at the same
// screen size, so the checker knows where each text's rectangle is and
// where the camera puts each object.
//
//   frontend_check_screenshot FILE.png --content DIR [--scene NAME] --frames N
//                             [--mode M] [--level L] [--robot R]
//                             [--shown PATH]... [--hidden PATH]...
//                             [--min-objects N] [--player-near-centre]
//
// --mode, --level and --robot are the selection mechcity was given, so the
// headless run opens the same level.
//
// Checks: the picture is not blank; every text on a canvas shows ink of its
// own colour inside its rectangle; every mesh whose middle the main camera
// sees (and no UI covers) differs there from the sky behind it; objects named
// with --shown are active and have texts on screen (each checked as above);
// texts named with --hidden (inactive) leave no ink; with
// --player-near-centre, the gameplay director's active form (robot or car)
// lies in the middle of the picture and is drawn there. Prints one line per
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
#include "engine/ui/graphic.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "frontend/image_file.hpp"
#include "frontend/session.hpp"
#include "frontend/sky.hpp"
#include "game/director/mycontroller.hpp"
#include "game/game_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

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
        const int least = std::clamp(8 * glyphs, 1, 30);
        int area = 0;
        int inside = count_near(pic, item.rect, ink, 0.12f, &area);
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

void check_hidden(engine::World& world, const Picture& pic, const std::string& path) {
    engine::GameObject* g = world.find_path(path);
    const engine::Text* text = g ? g->get_component<engine::Text>() : nullptr;
    auto rect = g ? engine::ui::screen_rect(*g) : std::nullopt;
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
struct SkyView {
    engine::Camera* camera = nullptr;
    frontend::SkyPalette palette;

    explicit SkyView(engine::World& world) : camera(engine::Camera::main(world)) {
        if (!camera) return;
        auto* rs = world.find_system<engine::RenderSettings>();
        palette = frontend::sky_palette(rs && rs->sky() ? rs->sky()->desc().color : camera->background_color);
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
        Color sky = frontend::sky_color(palette, camera->screen_point_to_ray({s.x, s.y, 0}).direction.y);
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
    for (const game::GO* form : {&director->_myrobot, &director->_mycar})
        if (*form && (*form)->active_in_hierarchy()) {
            player = form->get();
            break;
        }
    if (!player) {
        report(false, "the player: neither mycontroller._myrobot nor _mycar is active");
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

bool whole_number(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

int usage() {
    std::cerr << "usage: frontend_check_screenshot FILE.png --content DIR [--scene NAME] --frames N "
                 "[--mode M] [--level L] [--robot R] [--shown PATH]... [--hidden PATH]... [--min-objects N] "
                 "[--player-near-centre]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string file = argv[1];
    frontend::LaunchOptions o;
    o.screenshot = file;  // a screenshot run's set-up: in-memory store, fixed seed
    std::vector<std::string> hidden, shown;
    int min_objects = 0;
    bool player_near_centre = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--player-near-centre") {
            player_near_centre = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--content") {
            o.content = v;
        } else if (a == "--scene") {
            o.scene = v;
        } else if (a == "--shown") {
            shown.push_back(v);
        } else if (a == "--hidden") {
            hidden.push_back(v);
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
    engine::World& world = session.world();
    for (int f = 0; f < o.frames; ++f) world.step(1.0 / 60.0);

    check_not_blank(pic);
    check_texts(world, pic);
    for (const auto& p : shown) check_shown(world, p);
    for (const auto& h : hidden) check_hidden(world, pic, h);
    check_camera_pictures(world, pic);
    check_objects(world, pic, min_objects);
    if (player_near_centre) check_player_near_centre(world, pic);
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}
