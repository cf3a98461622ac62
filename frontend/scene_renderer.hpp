#pragma once
// Draws what the world's scene holds, camera by camera: the sky, mesh
// renderers with their materials and the scene's lights, then sprites, line
// renderers, particle effects and transparent meshes back to front. Cameras
// that draw into a named texture go first, so the screen's cameras and the
// UI can show their pictures. A scene without a camera is seen from a
// default one placed to take in everything drawn.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/fx/camera.hpp"
#include "engine/fx/matrix4.hpp"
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
    [[nodiscard]] int draw_calls() const { return draw_calls_; }

private:
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<MeshGeometry::Range> submeshes;
    };
    struct LightSet;
    enum class DrawKind : unsigned char { None, Mesh, Sprite, Line, Particles };
    struct DrawItem {
        engine::Renderer* renderer = nullptr;
        DrawKind kind = DrawKind::None;
    };
    // Drawn after the opaque meshes, sorted: sprites, lines, effects and
    // the transparent parts of meshes (`mesh`, `sub`, `material`).
    struct LateDraw {
        int order = 0;
        float distance = 0;
        std::size_t seq = 0;
        DrawItem item;
        GpuMesh* mesh = nullptr;
        std::size_t sub = 0;
        const engine::MaterialDesc* material = nullptr;
    };

    // The renderers of the frame, in hierarchy order, each with its kind.
    void gather(engine::World& world);
    DrawKind kind_of(engine::Renderer& r);
    static bool visible(const engine::Renderer& r, const View& v);

    void draw_view(engine::World& world, const View& v);
    void clear_view(const engine::SceneLook& look, const View& v);
    // Opaque meshes now; the rest into late_.
    void draw_opaque(engine::World& world, const engine::SceneLook& look, const View& v, const engine::Mat4& view_proj);
    void draw_late(engine::World& world, const engine::SceneLook& look, const View& v, const engine::Mat4& view_proj);
    void use_lit(const engine::SceneLook& look, const View& v, const engine::Mat4& view_proj);
    void draw_mesh(engine::World& world, engine::MeshRenderer& mr, const LateDraw& at);
    void draw_mesh_part(engine::World& world, const engine::MeshRenderer& mr, const GpuMesh& gm, std::size_t sub,
                        const engine::MaterialDesc& md);
    void draw_sprite(const engine::SpriteRenderer& sr);
    void draw_line(const engine::LineRenderer& lr, const View& v);
    void draw_particles(const engine::ParticleEffect& pe, const View& v);
    void draw_sky(const engine::SceneLook& look, const View& v);
    GpuMesh* gpu_mesh(const std::shared_ptr<const engine::Mesh>& mesh);
    void prune_meshes();
    void set_lights(engine::World& world, engine::Vec3 at, int layer);
    void set_fog(gl::Program& p, const engine::SceneLook& look, const View& v);
    const Texture& material_texture(const engine::MaterialDesc* m);
    void draw_dynamic(const std::vector<ColorVertex>& verts, const Texture& tex, engine::Color tint,
                      engine::Vec2 tiling, engine::Vec2 offset, bool disc);

    bool es_;
    TextureCache& textures_;
    gl::Program lit_;
    gl::Program dynamic_;
    gl::Program sky_;
    GLuint dyn_vao_ = 0, dyn_vbo_ = 0;
    GLuint empty_vao_ = 0;
    std::map<const engine::Mesh*, GpuMesh> meshes_;
    int draw_calls_ = 0;
    int frames_ = 0;
    std::unordered_map<std::type_index, DrawKind> kinds_;
    std::vector<DrawItem> items_;
    std::vector<LateDraw> late_;
};

}  // namespace frontend
