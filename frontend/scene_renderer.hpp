#pragma once
// Draws what the world's scene holds, camera by camera: the sky, mesh
// renderers with their materials and the scene's lights, then sprites, line
// renderers, particle effects and transparent meshes back to front. Cameras
// that draw into a named texture go first, so the screen's cameras and the
// UI can show their pictures. A scene without a camera is seen from a
// default one placed to take in everything drawn.
#include <map>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/fx/matrix4.hpp"
#include "frontend/draw_batches.hpp"
#include "frontend/gl_util.hpp"
#include "frontend/line_ribbon.hpp"
#include "frontend/mesh_tessellation.hpp"
#include "frontend/texture_cache.hpp"

namespace engine {
class Mesh;
struct MaterialDesc;
struct SceneLook;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class Renderer;
class SpriteRenderer;
}  // namespace engine

namespace frontend {

// Where a view looks from and how it projects: an engine camera, or the
// default one.
struct View {
    engine::Mat4 view;
    engine::Mat4 projection;
    engine::Vec3 position;
    engine::Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    const engine::Camera* camera = nullptr;  // nullptr: the default view
    engine::ClearFlags clear = engine::ClearFlags::Skybox;
    engine::Color background{0.19f, 0.3f, 0.47f, 1};
    int culling_mask = -1;
    // Pixels of the target drawn into.
    int x = 0, y = 0, width = 1, height = 1;
};

// The view of a scene that has no camera: looking at the middle of all that
// is drawn from above and behind, far enough back to see all of it.
[[nodiscard]] View default_view(engine::World& world, int width, int height);
// The view of an engine camera on a target `width` x `height` pixels big.
[[nodiscard]] View camera_view(const engine::Camera& camera, int width, int height);

class SceneRenderer {
public:
    SceneRenderer(bool es, TextureCache& textures) : es_(es), textures_(textures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; false (and `error`) when the driver refuses them.
    bool init(std::string& error);
    // Draws every camera into `framebuffer` (0: the window), `width` x `height` pixels.
    void draw(engine::World& world, int width, int height, GLuint framebuffer = 0);

    // Meshes on the GPU now (for the inspector's statistics).
    [[nodiscard]] std::size_t mesh_count() const { return meshes_.size(); }
    // Of the last frame: draws issued, and the renderers they drew (a
    // batch of copies is one draw).
    [[nodiscard]] int draw_calls() const { return draw_calls_; }
    [[nodiscard]] int drawn_renderers() const { return drawn_renderers_; }

private:
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<MeshGeometry::Range> submeshes;
        bool flat = false;  // flat faces only: lit per corner (see flat_faced)
        bool open = false;  // has a plane or quad: its back is seen too (see open_faced)
    };
    // One variant of the lit shader, with its uniforms looked up once.
    struct LitProgram {
        gl::Program program;
        bool lit = false;
        GLint view_proj = -1, uv = -1, color = -1, tex = -1, ambient = -1, fog_color = -1, fog = -1, camera = -1;
        GLint dir = -1, dir_color = -1, point_pos = -1, point_color = -1, point_range = -1, spot_dir = -1,
              spot_cos = -1;
        // What this program was last given, so unchanged uniforms are not sent again.
        std::uint64_t view = 0;  // the view its per-view uniforms belong to
        int lights = -2;
        engine::Color last_color{-1, -1, -1, -1};
        engine::Vec2 last_tiling{-1, -1}, last_offset{-1, -1};
    };
    enum class DrawKind : unsigned char { None, Mesh, Sprite, Line, Particles };
    struct DrawItem {
        engine::Renderer* renderer = nullptr;
        DrawKind kind = DrawKind::None;
    };
    // Drawn after the opaque meshes, sorted: sprites, lines, effects and
    // the transparent parts of meshes (`state`, `instance`).
    struct LateDraw {
        int order = 0;
        float distance = 0;
        std::size_t seq = 0;
        DrawItem item;
        PartState state;
        std::uint32_t instance = 0;
    };

    // The renderers of the frame, in hierarchy order, each with its kind.
    void gather(engine::World& world);
    DrawKind kind_of(engine::Renderer& r);
    // Enabled and on a layer the view draws (the view's volume and the
    // renderer's size on screen are judged while collecting).
    static bool shown(const engine::Renderer& r, const View& v);

    void draw_view(engine::World& world, const View& v);
    void clear_view(const View& v);
    // The view's mesh parts into batches_ (opaque) and late_ (the rest),
    // their placements into instances_.
    void collect(engine::World& world, const engine::SceneLook& look, const View& v, const engine::Mat4& view_proj);
    void collect_mesh(engine::World& world, engine::MeshRenderer& mr, const LateDraw& at, int fog_mode);
    void draw_opaque(const engine::SceneLook& look, const View& v, const engine::Mat4& view_proj);
    void draw_late(const engine::SceneLook& look, const View& v, const engine::Mat4& view_proj);
    // Draws `count` copies of a part whose placements start at instance `first`.
    void draw_parts(const PartState& state, std::uint32_t first, std::uint32_t count, const engine::SceneLook& look,
                    const View& v, const engine::Mat4& view_proj);
    LitProgram* lit_program(unsigned variant);
    void draw_sprite(const engine::SpriteRenderer& sr);
    void draw_line(const engine::LineRenderer& lr, const View& v);
    void draw_particles(const engine::ParticleEffect& pe, const View& v);
    void draw_sky(const engine::SceneLook& look, const View& v);
    GpuMesh* gpu_mesh(const std::shared_ptr<const engine::Mesh>& mesh);
    void prune_meshes();
    LightSet choose_lights(engine::World& world, engine::Vec3 at, int layer);
    void set_fog(gl::Program& p, const engine::SceneLook& look, const View& v);
    const Texture& material_texture(const engine::MaterialDesc* m);
    void draw_dynamic(const std::vector<ColorVertex>& verts, const Texture& tex, engine::Color tint,
                      engine::Vec2 tiling, engine::Vec2 offset, bool disc);

    bool es_;
    TextureCache& textures_;
    std::map<unsigned, std::unique_ptr<LitProgram>> lit_programs_;
    std::set<unsigned> refused_variants_;
    gl::Program dynamic_;
    gl::Program sky_[2];  // without, with the sky's texture
    GLuint dyn_vao_ = 0, dyn_vbo_ = 0;
    GLuint empty_vao_ = 0;
    GLuint instance_vbo_ = 0;
    std::map<const engine::Mesh*, GpuMesh> meshes_;
    int draw_calls_ = 0;
    int drawn_renderers_ = 0;
    int frames_ = 0;
    std::uint64_t view_serial_ = 0;
    LitProgram* current_ = nullptr;
    GLuint bound_texture_ = 0;
    bool front_cw_ = false;  // the front face now set: clockwise for mirrored parts
    bool culling_ = false;   // back faces culled now (the opaque pass, but for open meshes)
    bool cull_pass_ = false;  // in the opaque pass, where closed meshes are culled
    std::unordered_map<std::type_index, DrawKind> kinds_;
    std::vector<DrawItem> items_;
    std::vector<LateDraw> late_;
    std::vector<DrawPart> parts_;
    std::vector<Batch> batches_;
    std::vector<std::uint32_t> order_;
    std::vector<InstanceData> instances_;  // one per drawn mesh renderer
    std::vector<InstanceData> ordered_;    // as drawn: batch by batch, then the late parts
    LightSets light_sets_;
};

}  // namespace frontend
