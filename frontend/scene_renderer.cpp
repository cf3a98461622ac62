/*
 * Draws a world with OpenGL, once for each of its cameras, or from a view made up to fit the scene
 * when no camera draws to the screen. draw() gathers the renderers once per frame, and draw_view()
 * then takes each view through collecting, opaque batches, sky and blended items. collect() fills
 * the lists and the placement buffer that the later steps read, so it must run before them. The
 * steps share a record of the GL state last set (current_, bound_texture_, front_cw_, culling_);
 * code that changes that state directly must update the record too.
 */
#include "frontend/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/fx/camera_system.hpp"
#include "engine/fx/light.hpp"
#include "engine/fx/line_renderer.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/fx/render_settings.hpp"
#include "engine/fx/sprite_renderer.hpp"
#include "frontend/screen_size.hpp"
#include "frontend/sky.hpp"

namespace frontend {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// Unity's look for a renderer with no material: plain light grey, lit.
const engine::MaterialDesc kDefaultMaterial{engine::ShaderKind::Lit, Color{0.8f, 0.8f, 0.8f, 1}, {}, {0, 0}, {1, 1}};

// Each copy's placement comes with it (instanced): its model matrix and the
// inverse transpose for its normals. A mesh of flat faces only (boxes,
// planes, quads) has one normal over each triangle, so its sunlight is the
// same at every pixel: the FLAT variant works it out once per corner and
// hands it on uninterpolated, which is most of a software rasteriser's
// per-pixel lighting cost on the city's blocks.
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
uniform mat4 u_view_proj;
uniform vec4 u_uv_transform;
out vec3 v_world;
out vec2 v_uv;
#if FLAT
uniform vec3 u_ambient;
uniform vec3 u_dir[2];
uniform vec3 u_dir_color[2];
flat out vec3 v_normal;
flat out vec3 v_light;
#else
out vec3 v_normal;
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 w = model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
#if FLAT
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < DIRECTIONAL; ++i) light += u_dir_color[i] * max(dot(n, -u_dir[i]), 0.0);
    v_light = light;
#endif
    v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
    gl_Position = u_view_proj * w;
}
)";

// Fog as RenderSettings::fog_amount computes it. FOG_MODE is 0 none, 1
// linear, 2 exponential, 3 exponential squared: a constant in the lit
// shader's variants, the uniform u_fog_mode in the others.
const char* kFogFunction = R"(
uniform vec3 u_fog_color;
uniform vec3 u_fog;      // density, start, end
uniform vec3 u_camera;
float fog_amount(vec3 world) {
    float d = distance(world, u_camera);
    if (FOG_MODE == 0 || d <= 0.0) return 0.0;
    if (FOG_MODE == 1) {
        if (u_fog.z <= u_fog.y) return d >= u_fog.z ? 1.0 : 0.0;
        return clamp((d - u_fog.y) / (u_fog.z - u_fog.y), 0.0, 1.0);
    }
    if (FOG_MODE == 2) return 1.0 - exp(-u_fog.x * d);
    float k = u_fog.x * d;
    return 1.0 - exp(-k * k);
}
)";

// Lambert lighting with the light falloff Light::intensity_at uses. Built
// per variant (lit or not, textured or not, the fog mode, how many lights):
// a software rasteriser runs every branch of a shader whatever the uniforms
// say, so what a part does not need is left out of its program instead.
const char* kLitFragment = R"(
in vec3 v_world;
#if FLAT
flat in vec3 v_normal;
flat in vec3 v_light;
#else
in vec3 v_normal;
#endif
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform vec3 u_ambient;
uniform vec3 u_dir[2];
uniform vec3 u_dir_color[2];
uniform vec3 u_point_pos[4];
uniform vec3 u_point_color[4];
uniform float u_point_range[4];
uniform vec3 u_spot_dir[4];
uniform float u_spot_cos[4];
out vec4 o_color;
void main() {
#if TEXTURED
    vec4 base = u_color * texture(u_tex, v_uv);
#else
    vec4 base = u_color;
#endif
    vec3 c = base.rgb;
#if LIT
    vec3 n = normalize(v_normal);
#if FLAT
    vec3 light = v_light;
#else
    vec3 light = u_ambient;
    for (int i = 0; i < DIRECTIONAL; ++i) light += u_dir_color[i] * max(dot(n, -u_dir[i]), 0.0);
#endif
    for (int i = 0; i < POINT; ++i) {
        vec3 to = u_point_pos[i] - v_world;
        float d = length(to);
        vec3 l = to / max(d, 0.0001);
        float k = clamp(1.0 - d / max(u_point_range[i], 0.0001), 0.0, 1.0);
        float cone = 1.0;
        if (u_spot_cos[i] > -1.5) cone = dot(-l, u_spot_dir[i]) >= u_spot_cos[i] ? 1.0 : 0.0;
        light += u_point_color[i] * (k * k * cone * max(dot(n, l), 0.0));
    }
    c *= light;
#endif
#if FOG_MODE != 0
    c = mix(c, u_fog_color, fog_amount(v_world));
#endif
    o_color = vec4(c, base.a);
}
)";

// Sprites, lines and particles arrive with their corners already in world space, so there is no
// model matrix here. v_quad keeps the coordinates as they were before tiling and offset, so a
// round dot stays centred in its square whatever the material says.
const char* kDynamicVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec4 u_uv_transform;
out vec3 v_world;
out vec2 v_uv;
out vec2 v_quad;
out vec4 v_color;
void main() {
    v_world = a_pos;
    v_quad = a_uv;
    v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";

// Particles without a texture are soft round dots.
const char* kDynamicFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec2 v_quad;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform int u_disc;
out vec4 o_color;
void main() {
    vec4 t;
    if (u_disc == 1) {
        float r = length(v_quad - vec2(0.5)) * 2.0;
        t = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.4, 1.0, r));
    } else {
        t = texture(u_tex, v_uv);
    }
    vec4 c = v_color * u_color * t;
    if (c.a <= 0.002) discard;
    c.rgb = mix(c.rgb, u_fog_color, fog_amount(v_world));
    o_color = c;
}
)";

// A triangle over the whole viewport; each pixel looks along its own ray.
const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient mirrors frontend::sky_color. Two programs, with the sky's
// texture (USE_TEX 1) and without, as a software rasteriser would run both
// branches for every pixel.
const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec4 u_tint;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 a = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float y = clamp(dir.y, -1.0, 1.0);
    vec3 c;
#if USE_TEX
    {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(y) / 3.1415927 + 0.5);
        c = u_tint.rgb * texture(u_tex, uv).rgb;
    }
#else
    if (y >= 0.0) {
        float t = 1.0 - (1.0 - y) * (1.0 - y);
        c = mix(u_horizon, u_zenith, t);
    } else {
        c = mix(u_horizon, u_ground, min(1.0, -y * 4.0));
    }
#endif
    o_color = vec4(c, 1.0);
}
)";

// The eye's own placement, inverted, so world points come out relative to the eye.
Mat4 look_at_view(Vec3 eye, Vec3 target) {
    Vec3 dir = target - eye;
    // An eye on top of its target gives no direction to normalise; it looks straight forward then.
    if (dir.sqr_length() < 1e-8f) dir = Vec3::forward();
    engine::Quat q = engine::Quat::look_rotation(dir.normalized());
    return Mat4::trs(eye, q, Vec3::one()).inverse();
}

// Must match the layout locations in kLitVertex; slots 0..2 hold the mesh's own position, normal
// and uv.
constexpr GLuint kInstanceAttribute = 3;  // 3..6 the model matrix, 7..9 the normal matrix

// The shaders whose mesh parts go to the blended late list instead of the opaque batches. Of these
// three, collect_mesh lights only Transparent.
bool is_transparent(engine::ShaderKind s) {
    return s == engine::ShaderKind::Transparent || s == engine::ShaderKind::Sprite || s == engine::ShaderKind::Particle;
}

}  // namespace

View camera_view(const engine::Camera& c, int width, int height) {
    View v;
    v.camera = &c;
    v.view = c.world_to_camera_matrix();
    v.projection = c.projection_matrix();
    const engine::Transform& t = c.transform();
    v.position = t.position();
    v.right = t.right();
    v.up = t.up();
    v.forward = t.forward();
    v.clear = c.clear_flags;
    v.background = c.background_color;
    v.culling_mask = c.culling_mask;
    // The camera's viewport is in fractions of the target: a position of 0.5 on a width of 1280
    // starts at pixel 640.
    v.x = static_cast<int>(std::lround(c.viewport_position.x * static_cast<float>(width)));
    v.y = static_cast<int>(std::lround(c.viewport_position.y * static_cast<float>(height)));
    // A size under half a pixel would round to 0; it is held at 1.
    v.width = std::max(1, static_cast<int>(std::lround(c.viewport_size.x * static_cast<float>(width))));
    v.height = std::max(1, static_cast<int>(std::lround(c.viewport_size.y * static_cast<float>(height))));
    return v;
}

// A view for a world without a camera on the screen. It merges the bounds of the enabled renderers
// into one box and sets the eye back from its middle, a little above and towards -z, looking at
// the middle.
View default_view(engine::World& world, int width, int height) {
    bool any = false;
    engine::Bounds all;
    for (engine::Renderer* r : world.find_objects_of_type<engine::Renderer>()) {
        if (!r->is_active_and_enabled()) continue;
        engine::Bounds b = r->bounds();
        // The first box is copied, not merged, so the default value of `all` never counts as part
        // of the scene.
        if (!any)
            all = b;
        else
            all.encapsulate(b);
        any = true;
    }
    Vec3 centre = any ? all.center : Vec3{};
    // At least 1, so a tiny scene does not pull the eye right up to it; an empty one uses 5.
    float radius = any ? std::max(1.0f, all.extents().length()) : 5.0f;
    // Half of 60 degrees has a sine of 0.5, so a radius of 5 gives a distance of 5 / 0.5 * 1.1 =
    // 11, the last tenth being margin.
    const float fov = 60;
    // Far enough that a sphere of `radius` fits the vertical field of view.
    float dist = radius / std::sin(fov * 0.5f * engine::kDeg2Rad) * 1.1f;
    // Nothing drawn: look level at the horizon, so at least the sky shows.
    Vec3 eye = any ? centre + Vec3{0, 0.45f, -1}.normalized() * dist : Vec3{0, 1.5f, -10};
    if (!any) centre = {0, 1.5f, 0};
    View v;
    v.view = look_at_view(eye, centre);
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    // Near and far follow the scene's size: a radius of 5 seen from 11 gives 0.11 and 11 + 20 +
    // 100 = 131. A fixed, very small near plane would waste depth precision on large scenes.
    v.projection = Mat4::perspective(fov, aspect, std::max(0.05f, dist * 0.01f), dist + radius * 4 + 100);
    v.position = eye;
    // The same turn look_at_view makes, worked out again for the axes; draw_particles lays its
    // squares along right and up.
    engine::Quat q = engine::Quat::look_rotation((centre - eye).normalized());
    v.right = q * Vec3::right();
    v.up = q * Vec3::up();
    v.forward = q * Vec3::forward();
    v.width = width;
    v.height = height;
    return v;
}

// The GL context must still be current here, as the vertex arrays and buffers made by gpu_mesh and
// init are given back to it. The guards skip names that are 0.
SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (dyn_vao_) glDeleteVertexArrays(1, &dyn_vao_);
    if (dyn_vbo_) glDeleteBuffers(1, &dyn_vbo_);
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
    if (instance_vbo_) glDeleteBuffers(1, &instance_vbo_);
}

namespace {

// The variant of the lit shader a part takes, as one number.
unsigned lit_variant(bool lit, bool textured, int fog_mode, const LightSet* lights, bool flat) {
    // Bit 0 is lit, 1 textured, 2..3 the fog mode, 4..5 the directional lights, 6..8 the point
    // lights and 9 flat. Lit, textured, fog mode 3, two directional and four point lights make 1 +
    // 2 + 12 + 32 + 256 = 303, or 815 with flat. lit_defines unpacks the same layout, so the two
    // must change together.
    unsigned v = (lit ? 1u : 0u) | (textured ? 2u : 0u) | (static_cast<unsigned>(fog_mode) << 2);
    // An unlit part leaves out the lights and the flat bit, since its colour uses neither;
    // otherwise one look would be built as several programs.
    if (lit && lights)
        v |= static_cast<unsigned>(lights->directional) << 4 | static_cast<unsigned>(lights->point) << 6;
    if (lit && flat) v |= 1u << 9;
    return v;
}

// Turns a variant number back into the switches the shader text tests, each masked to its width:
// 303 gives LIT 1, TEXTURED 1, FOG_MODE 3, DIRECTIONAL 2, POINT 4 and FLAT 0.
std::string lit_defines(unsigned v) {
    return "#define LIT " + std::to_string(v & 1u) + "\n#define TEXTURED " + std::to_string((v >> 1) & 1u) +
           "\n#define FOG_MODE " + std::to_string((v >> 2) & 3u) + "\n#define DIRECTIONAL " +
           std::to_string((v >> 4) & 3u) + "\n#define POINT " + std::to_string((v >> 6) & 7u) + "\n#define FLAT " +
           std::to_string((v >> 9) & 1u) + "\n";
}

}  // namespace

// Builds a variant the first time a part needs it and keeps it. A refused variant is remembered as
// well, so it is not compiled again for each part that asks; null tells draw_parts to skip the
// draw. Each LitProgram has its own heap allocation, so the pointer in current_ stays good while
// the map grows.
SceneRenderer::LitProgram* SceneRenderer::lit_program(unsigned variant) {
    if (auto it = lit_programs_.find(variant); it != lit_programs_.end()) return it->second.get();
    if (refused_variants_.count(variant)) return nullptr;
    auto p = std::make_unique<LitProgram>();
    std::string error;
    const std::string defines = lit_defines(variant);
    // Both stages get the same defines: FLAT changes what the vertex shader hands on and what the
    // fragment shader takes in, and the program links only if these agree.
    if (!p->program.build(es_, defines + kLitVertex, defines + kFogFunction + kLitFragment, error)) {
        // Said once; the parts that need it are not drawn.
        engine::log_error("the graphics driver refused a lit shader variant (" + std::to_string(variant) + "): " + error);
        refused_variants_.insert(variant);
        return nullptr;
    }
    gl::Program& g = p->program;
    p->lit = (variant & 1u) != 0;
    // Looked up once here, as draw_parts sets them over and over. OpenGL answers -1 for a uniform
    // a program does not use and ignores writes to that location, so the variants need no separate
    // lists.
    p->view_proj = g.loc("u_view_proj");
    p->uv = g.loc("u_uv_transform");
    p->color = g.loc("u_color");
    p->tex = g.loc("u_tex");
    p->ambient = g.loc("u_ambient");
    p->fog_color = g.loc("u_fog_color");
    p->fog = g.loc("u_fog");
    p->camera = g.loc("u_camera");
    p->dir = g.loc("u_dir");
    p->dir_color = g.loc("u_dir_color");
    p->point_pos = g.loc("u_point_pos");
    p->point_color = g.loc("u_point_color");
    p->point_range = g.loc("u_point_range");
    p->spot_dir = g.loc("u_spot_dir");
    p->spot_cos = g.loc("u_spot_cos");
    return lit_programs_.emplace(variant, std::move(p)).first->second.get();
}

// Needs a current GL context and must succeed before the first draw. It stops at the first program
// that does not build, before any vertex array or buffer is made.
bool SceneRenderer::init(std::string& error) {
    const std::string fog = std::string("#define FOG_MODE u_fog_mode\nuniform int u_fog_mode;\n") + kFogFunction;
    // The fullest variants of the lit shader, so a driver that refuses them says so at start.
    for (bool flat : {false, true}) {
        gl::Program probe;
        LightSet all;
        all.directional = kMaxDirectional;
        all.point = kMaxPoint;
        const std::string defines = lit_defines(lit_variant(true, true, 3, &all, flat));
        if (!probe.build(es_, defines + kLitVertex, defines + kFogFunction + kLitFragment, error)) return false;
    }
    if (!dynamic_.build(es_, kDynamicVertex, fog + kDynamicFragment, error)) return false;
    // Index 0 is the gradient and 1 the textured sky; draw_sky chooses by the same index.
    for (int t = 0; t < 2; ++t)
        if (!sky_[t].build(es_, kSkyVertex, std::string("#define USE_TEX ") + (t ? "1\n" : "0\n") + kSkyFragment, error))
            return false;
    glGenVertexArrays(1, &dyn_vao_);
    glGenBuffers(1, &dyn_vbo_);
    glBindVertexArray(dyn_vao_);
    // Each glVertexAttribPointer below records the buffer bound at that moment in the vertex
    // array, so this bind has to come first. draw_dynamic later refills the same buffer and the
    // pointers still hold.
    glBindBuffer(GL_ARRAY_BUFFER, dyn_vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
    // Core profiles draw nothing without a vertex array bound, even with no attributes.
    glGenVertexArrays(1, &empty_vao_);
    // Filled by collect for each view. No pointer is set to it here, because draw_parts aims each
    // batch at its own place in it.
    glGenBuffers(1, &instance_vbo_);
    return true;
}

// Returns the GPU copy of a mesh, made on first use and kept under the mesh's address, or null for
// a missing or empty mesh. collect_mesh stores the returned pointer in its parts until the view is
// drawn, while later calls may still add meshes, so the entries of meshes_ must not move when it
// grows.
SceneRenderer::GpuMesh* SceneRenderer::gpu_mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    // A new mesh at the address of one that is gone: build it afresh.
    if (it != meshes_.end() && it->second.source.lock() == mesh) return &it->second;
    if (it != meshes_.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    MeshGeometry g = tessellate(*mesh);
    GpuMesh m;
    // A weak reference: the cache does not keep a mesh alive, and prune_meshes can tell when its
    // last owner has let go.
    m.source = mesh;
    m.submeshes = g.submeshes;
    m.flat = flat_faced(*mesh);
    m.open = open_faced(*mesh);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(), GL_STATIC_DRAW);
    // The index buffer's binding belongs to the vertex array, so binding the array in draw_parts
    // brings the indices back too. Unbinding this buffer before the array would lose them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)), g.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // One placement per copy; draw_parts points these at the copies it draws.
    for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + 7; ++a) {
        // With a divisor of 1 a slot moves on once per copy instead of once per vertex. The seven
        // slots are the four columns of the model matrix and the three of the normal matrix.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return &meshes_.emplace(mesh.get(), std::move(m)).first->second;
}

// Frees the buffers of meshes that no longer exist. draw() calls it before it gathers and
// collects, so no part about to be drawn points at an erased entry.
void SceneRenderer::prune_meshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// White takes the place of a missing material, an empty texture name or a name that finds nothing.
// Multiplying by white leaves the colour as it is, and collect_mesh compares with white's id to
// pick the untextured variant.
const Texture& SceneRenderer::material_texture(const engine::MaterialDesc* m) {
    if (m && !m->main_texture.empty())
        if (const Texture* t = textures_.named(m->main_texture)) return *t;
    return textures_.white();
}

// For programs that have the fog mode as a uniform; draw_parts sets the lit programs' fog itself,
// as their mode is compiled in. The numbers must agree with kFogFunction and with fog_mode in
// collect.
void SceneRenderer::set_fog(gl::Program& p, const engine::SceneLook& look, const View& v) {
    int mode = 0;
    if (look.fog) mode = look.fog_mode == engine::FogMode::Linear ? 1 : look.fog_mode == engine::FogMode::Exponential ? 2 : 3;
    glUniform1i(p.loc("u_fog_mode"), mode);
    glUniform3f(p.loc("u_fog_color"), look.fog_color.r, look.fog_color.g, look.fog_color.b);
    glUniform3f(p.loc("u_fog"), look.fog_density, look.fog_start, look.fog_end);
    glUniform3f(p.loc("u_camera"), v.position.x, v.position.y, v.position.z);
}

// Picks the lights for an object whose middle is `at`: directional ones in list order up to their
// limit, then the strongest of the point and spot lights. A disabled or destroyed light takes no
// place, nor does one whose mask leaves out the object's layer.
LightSet SceneRenderer::choose_lights(engine::World& world, Vec3 at, int layer) {
    LightSet set;
    int& nd = set.directional;
    int& np = set.point;
    if (auto* rs = world.find_system<engine::RenderSettings>()) {
        // The nearest point and spot lights matter most; take the strongest here.
        std::vector<std::pair<float, const engine::Light*>> local;
        for (const engine::Light* l : rs->lights()) {
            if (l->is_destroyed() || !l->is_active_and_enabled()) continue;
            // Shifting by a negative layer or one past 31 would be undefined, so such a layer
            // skips the mask test and the light counts.
            if (layer >= 0 && layer < 32 && !((l->culling_mask >> layer) & 1)) continue;
            if (l->type == engine::LightType::Directional) {
                if (nd >= kMaxDirectional) continue;
                Vec3 d = l->direction();
                // Vectors are packed three floats each, as glUniform3fv reads them: the second
                // light starts at index 3.
                set.dir[nd * 3] = d.x, set.dir[nd * 3 + 1] = d.y, set.dir[nd * 3 + 2] = d.z;
                set.dir_color[nd * 3] = l->color.r * l->intensity;
                set.dir_color[nd * 3 + 1] = l->color.g * l->intensity;
                set.dir_color[nd * 3 + 2] = l->color.b * l->intensity;
                ++nd;
            } else {
                // Judged at the object's middle, ignoring the cone, so a big
                // object lit at one end still gets its light.
                float d = engine::distance(l->transform().position(), at);
                // Falls in a straight line to 0 at the light's range: intensity 2 at distance 5
                // with range 10 scores 2 * (1 - 0.5) = 1. The score only ranks the lights; the
                // shader works out its own falloff at each pixel. A light that scores 0 still
                // takes a free place, as it may reach a near end of a large object.
                local.push_back({l->intensity * std::max(0.0f, 1 - d / std::max(l->range, 1e-4f)), l});
            }
        }
        // Stable, so lights of equal strength keep their list order and the choice between them
        // does not depend on the sort.
        std::stable_sort(local.begin(), local.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [strength, l] : local) {
            if (np >= kMaxPoint) break;
            Vec3 p = l->transform().position();
            set.pos[np * 3] = p.x, set.pos[np * 3 + 1] = p.y, set.pos[np * 3 + 2] = p.z;
            set.color[np * 3] = l->color.r * l->intensity;
            set.color[np * 3 + 1] = l->color.g * l->intensity;
            set.color[np * 3 + 2] = l->color.b * l->intensity;
            set.range[np] = l->range;
            Vec3 d = l->direction();
            set.spot_dir[np * 3] = d.x, set.spot_dir[np * 3 + 1] = d.y, set.spot_dir[np * 3 + 2] = d.z;
            // The shader compares cosines: a spot angle of 60 degrees gives cos 30, about 0.87. No
            // cosine is below -1, so -2 marks a light without a cone, and the shader's test
            // against -1.5 skips the cone for it.
            set.spot_cos[np] = l->type == engine::LightType::Spot ? std::cos(l->spot_angle * 0.5f * engine::kDeg2Rad) : -2.0f;
            ++np;
        }
    }
    return set;
}

// Fills what the opaque meshes left open with the sky material's texture or, if there is none,
// with a gradient made from its colour. Without a sky material the gradient comes from the view's
// background colour.
void SceneRenderer::draw_sky(const engine::SceneLook& look, const View& v) {
    const engine::Material* sky = look.sky.get();
    const Texture* tex = sky ? textures_.named(sky->desc().main_texture) : nullptr;
    gl::Program& prog = sky_[tex ? 1 : 0];
    prog.use();
    // This program was not chosen through draw_parts, so the record is cleared and the next mesh
    // part binds its own again.
    current_ = nullptr;
    // Leads from the screen back to the world. The shader applies it at the near and the far
    // plane, and the difference of the two points is the pixel's ray.
    Mat4 inv = (v.projection * v.view).inverse();
    glUniformMatrix4fv(prog.loc("u_inv_view_proj"), 1, GL_FALSE, inv.m);
    Color base = sky ? sky->desc().color : v.background;
    SkyPalette p = sky_palette(base);
    glUniform3f(prog.loc("u_zenith"), p.zenith.r, p.zenith.g, p.zenith.b);
    glUniform3f(prog.loc("u_horizon"), p.horizon.r, p.horizon.g, p.horizon.b);
    glUniform3f(prog.loc("u_ground"), p.ground.r, p.ground.g, p.ground.b);
    glUniform4f(prog.loc("u_tint"), base.r, base.g, base.b, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : textures_.white().id);
    bound_texture_ = tex ? tex->id : textures_.white().id;
    glUniform1i(prog.loc("u_tex"), 0);
    // After the opaque meshes, at the far plane: the depth test leaves it
    // only the pixels nothing covers, as if it had been drawn first.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth is exactly 1, the same as a cleared depth buffer, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_vao_);
    // The shader makes the corners from gl_VertexID: (-1, -1), (3, -1) and (-1, 3), one triangle
    // that reaches past the viewport on two sides and so covers it without a seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draw_calls_;
    glDepthMask(GL_TRUE);
}

// Draws world-space triangles with the program dynamic_, which must already be in use with its
// matrix and fog set, as draw_late sees to. Only what differs from one call to the next is set
// here.
void SceneRenderer::draw_dynamic(const std::vector<ColorVertex>& verts, const Texture& tex, Color tint, Vec2 tiling,
                                 Vec2 offset, bool disc) {
    if (verts.empty()) return;
    glUniform4f(dynamic_.loc("u_color"), tint.r, tint.g, tint.b, tint.a);
    glUniform4f(dynamic_.loc("u_uv_transform"), tiling.x, tiling.y, offset.x, offset.y);
    glUniform1i(dynamic_.loc("u_disc"), disc ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    bound_texture_ = tex.id;
    glBindVertexArray(dyn_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, dyn_vbo_);
    // Giving the whole buffer new contents lets the driver hand out new storage, where overwriting
    // it in place could wait for an earlier draw that still reads it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ColorVertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++draw_calls_;
}

SceneRenderer::DrawKind SceneRenderer::kind_of(engine::Renderer& r) {
    // Decided once per renderer class, so a frame looks each renderer up
    // instead of trying every kind on it.
    auto [it, fresh] = kinds_.try_emplace(std::type_index(typeid(r)), DrawKind::None);
    // dynamic_cast also accepts subclasses, so a class derived from a known renderer is drawn as
    // its base kind. One that fits nothing stays None, is not tried again, and is left out by
    // gather.
    if (fresh) {
        if (dynamic_cast<engine::MeshRenderer*>(&r))
            it->second = DrawKind::Mesh;
        else if (dynamic_cast<engine::SpriteRenderer*>(&r))
            it->second = DrawKind::Sprite;
        else if (dynamic_cast<engine::LineRenderer*>(&r))
            it->second = DrawKind::Line;
        else if (dynamic_cast<engine::ParticleEffect*>(&r))
            it->second = DrawKind::Particles;
    }
    return it->second;
}

// Lists the renderers of a drawable kind for all the views of a frame, disabled ones included, as
// shown() is asked again for each view. The list holds plain pointers, so no renderer may be
// destroyed before the frame's last view is drawn.
void SceneRenderer::gather(engine::World& world) {
    items_.clear();
    for (engine::Renderer* r : world.find_objects_of_type<engine::Renderer>())
        if (DrawKind k = kind_of(*r); k != DrawKind::None) items_.push_back({r, k});
}

bool SceneRenderer::shown(const engine::Renderer& r, const View& v) {
    if (!r.is_active_and_enabled()) return false;
    int layer = r.game_object().layer();
    // A mask of -1 lets everything through, even a layer outside 0..31, for which there is no bit
    // to test.
    return v.culling_mask == -1 || (layer >= 0 && layer < 32 && ((v.culling_mask >> layer) & 1));
}

// glClear keeps to the scissor box draw_view has set, so only this view's rectangle is cleared and
// its neighbours on the same target stay.
void SceneRenderer::clear_view(const View& v) {
    switch (v.clear) {
        case engine::ClearFlags::Skybox:
            // The sky itself goes after the opaque meshes (draw_view).
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case engine::ClearFlags::Nothing: break;
    }
}

// Draws `count` copies of one sub-mesh, whose placements start at `first` in the buffer collect
// uploaded. Each piece of state is compared with the one last set and sent only if it differs, so
// the recorded values must agree with what OpenGL really has.
void SceneRenderer::draw_parts(const PartState& state, std::uint32_t first, std::uint32_t count,
                               const engine::SceneLook& look, const View& v, const Mat4& view_proj) {
    LitProgram* p = lit_program(state.program);
    if (!p) return;
    if (p != current_) {
        p->program.use();
        current_ = p;
    }
    // A program keeps its uniforms while others are in use, so the serial tells whether this one
    // has had the current view's values yet.
    if (p->view != view_serial_) {
        // First use in this view: what is the same for all its parts.
        p->view = view_serial_;
        glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, view_proj.m);
        glUniform1i(p->tex, 0);
        glUniform3f(p->ambient, look.ambient_color.r * look.ambient_intensity, look.ambient_color.g * look.ambient_intensity,
                    look.ambient_color.b * look.ambient_intensity);
        glUniform3f(p->fog_color, look.fog_color.r, look.fog_color.g, look.fog_color.b);
        glUniform3f(p->fog, look.fog_density, look.fog_start, look.fog_end);
        glUniform3f(p->camera, v.position.x, v.position.y, v.position.z);
        // Matches no index into light_sets_, so the next lit part sends its lights. The sets are
        // collected anew for each view, and the same index can stand for other lights than before.
        p->lights = -2;
    }
    if (p->lit && state.lights >= 0 && p->lights != state.lights) {
        // The number of lights is not sent: it is compiled into the variant, which collect_mesh
        // picked from this same set.
        const LightSet& l = light_sets_[state.lights];
        glUniform3fv(p->dir, kMaxDirectional, l.dir);
        glUniform3fv(p->dir_color, kMaxDirectional, l.dir_color);
        glUniform3fv(p->point_pos, kMaxPoint, l.pos);
        glUniform3fv(p->point_color, kMaxPoint, l.color);
        glUniform1fv(p->point_range, kMaxPoint, l.range);
        glUniform3fv(p->spot_dir, kMaxPoint, l.spot_dir);
        glUniform1fv(p->spot_cos, kMaxPoint, l.spot_cos);
        p->lights = state.lights;
    }
    // Colour, tiling and offset are remembered per program and outlast the view, just as the
    // uniforms themselves do.
    if (!(p->last_color == state.color)) {
        glUniform4f(p->color, state.color.r, state.color.g, state.color.b, state.color.a);
        p->last_color = state.color;
    }
    if (!(p->last_tiling == state.tiling && p->last_offset == state.offset)) {
        glUniform4f(p->uv, state.tiling.x, state.tiling.y, state.offset.x, state.offset.y);
        p->last_tiling = state.tiling;
        p->last_offset = state.offset;
    }
    // Binds to texture unit 0, which draw_opaque has made active and the sampler is set to.
    if (bound_texture_ != state.texture) {
        glBindTexture(GL_TEXTURE_2D, state.texture);
        bound_texture_ = state.texture;
    }
    // A mirroring placement reverses the triangles on the screen. Without the swap, culling would
    // take away the near sides and leave the far ones.
    if (front_cw_ != state.mirrored) {
        glFrontFace(state.mirrored ? GL_CW : GL_CCW);
        front_cw_ = state.mirrored;
    }
    // cull_pass_ holds only during the opaque pass. Without it, a closed transparent mesh would
    // switch culling back on in draw_late and lose its back faces.
    if (culling_ && state.two_sided) {
        glDisable(GL_CULL_FACE);
        culling_ = false;
    } else if (!culling_ && !state.two_sided && cull_pass_) {
        glEnable(GL_CULL_FACE);
        culling_ = true;
    }
    const auto& gm = *static_cast<const GpuMesh*>(state.mesh);
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // This draw call takes no starting instance, so the pointers are moved instead: with first =
    // 10 they begin 10 * sizeof(InstanceData) bytes in.
    const std::uintptr_t base = static_cast<std::uintptr_t>(first) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
    const MeshGeometry::Range& r = gm.submeshes[state.submesh];
    // The range counts indices while OpenGL wants a byte offset: first = 36 becomes 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(count));
    ++draw_calls_;
}

// Makes one part for each sub-mesh with triangles, opaque ones into parts_ and transparent ones
// into late_. All parts of a renderer share one placement and, if lit, one choice of lights; `at`
// brings the sorting order and distance that collect worked out.
void SceneRenderer::collect_mesh(engine::World& world, engine::MeshRenderer& mr, const LateDraw& at, int fog_mode) {
    engine::MeshFilter* mf = mr.filter();
    GpuMesh* gm = mf ? gpu_mesh(mf->mesh()) : nullptr;
    if (!gm) return;
    // The index the placement will have once it is added. That waits for the first sub-mesh with
    // triangles, so a mesh with none leaves nothing behind and is not counted as drawn.
    const auto instance = static_cast<std::uint32_t>(instances_.size());
    bool placed = false;
    bool mirrored = false;
    int lights = -1;  // chosen once per renderer, on its first lit part
    for (std::size_t sub = 0; sub < gm->submeshes.size(); ++sub) {
        if (gm->submeshes[sub].count == 0) continue;
        // Sub-meshes beyond the material slots take the last one.
        int slot = std::min(static_cast<int>(sub), mr.material_count() - 1);
        // With two slots, sub-mesh 3 takes slot 1. With no slots at all the index is -1 and the
        // default grey is used.
        const engine::MaterialDesc* md = slot >= 0 ? mr.drawn_material(slot) : nullptr;
        if (!md) md = &kDefaultMaterial;
        if (!placed) {
            const Mat4 model = engine::local_to_world_matrix(mr.transform());
            instances_.push_back(instance_data(model));
            mirrored = mirrors(model);
            ++drawn_renderers_;
            placed = true;
        }
        const bool lit = md->shader == engine::ShaderKind::Lit || md->shader == engine::ShaderKind::Transparent;
        if (lit && lights < 0) lights = light_sets_.add(choose_lights(world, mr.bounds().center, mr.game_object().layer()));
        const Texture& tex = material_texture(md);
        PartState st;
        st.mesh = gm;
        st.submesh = static_cast<std::uint32_t>(sub);
        st.texture = tex.id;
        st.lights = lit ? lights : -1;
        // Judged by the texture actually found, so a material whose named texture is missing also
        // takes the cheaper untextured program. The light counts come from the set stored in
        // st.lights, which keeps program and uniforms in step.
        st.program = lit_variant(lit, tex.id != textures_.white().id, fog_mode, lit ? &light_sets_[lights] : nullptr,
                                 gm->flat);
        st.color = md->color;
        st.tiling = md->main_texture_scale;
        st.offset = md->main_texture_offset;
        st.mirrored = mirrored;
        st.two_sided = gm->open;
        if (is_transparent(md->shader)) {
            // `at` is copied for each part, since a renderer may have several transparent
            // sub-meshes; collect numbers them afterwards.
            LateDraw l = at;
            l.state = st;
            l.instance = instance;
            late_.push_back(l);
        } else {
            parts_.push_back({st, at.distance, instance});
        }
    }
}

// Builds the sprite's two triangles in its own plane and places them with its matrix on the CPU.
void SceneRenderer::draw_sprite(const engine::SpriteRenderer& sr) {
    Vec2 s = sr.local_size();
    // A flip mirrors the pivot as well, so the picture turns over about the pivot itself: a width
    // of 4 with the pivot at 0.25 spans -1..3, and flipped -3..1.
    float px = sr.flip_x ? 1 - sr.pivot.x : sr.pivot.x;
    float py = sr.flip_y ? 1 - sr.pivot.y : sr.pivot.y;
    float x0 = -px * s.x, x1 = x0 + s.x, y0 = -py * s.y, y1 = y0 + s.y;
    // The corners keep their places and only the texture coordinates run backwards.
    float u0 = sr.flip_x ? 1.0f : 0.0f, u1 = 1 - u0;
    float v0 = sr.flip_y ? 1.0f : 0.0f, v1 = 1 - v0;
    Mat4 m = engine::local_to_world_matrix(sr.transform());
    Color c = sr.color;
    const engine::MaterialDesc* md = sr.drawn_material(0);
    if (md) c = {c.r * md->color.r, c.g * md->color.g, c.b * md->color.b, c.a * md->color.a};
    auto vert = [&](float x, float y, float u, float vv) { return ColorVertex{m.transform_point({x, y, 0}), {u, vv}, c}; };
    std::vector<ColorVertex> q{vert(x0, y0, u0, v0), vert(x1, y0, u1, v0), vert(x1, y1, u1, v1),
                               vert(x0, y0, u0, v0), vert(x1, y1, u1, v1), vert(x0, y1, u0, v1)};
    // The sprite's own picture goes before the material's texture.
    const Texture& tex = sr.sprite ? textures_.sprite(*sr.sprite.get()) : material_texture(md);
    // The material's colour is already in the vertices, so the tint is white; passing it here too
    // would apply it twice.
    draw_dynamic(q, tex, Color::white(), {1, 1}, {0, 0}, false);
}

void SceneRenderer::draw_line(const engine::LineRenderer& lr, const View& v) {
    std::vector<ColorVertex> verts;
    // Built anew for each view, because its shape is worked out with the eye's position.
    build_ribbon(ribbon_input(lr), v.position, verts);
    const engine::MaterialDesc* md = lr.drawn_material(0);
    Color tint = md ? md->color : Color::white();
    Vec2 tiling = md ? md->main_texture_scale : Vec2{1, 1};
    Vec2 offset = md ? md->main_texture_offset : Vec2{0, 0};
    draw_dynamic(verts, material_texture(md), tint, tiling, offset, false);
}

void SceneRenderer::draw_particles(const engine::ParticleEffect& pe, const View& v) {
    // Each particle a square facing the view.
    std::vector<ColorVertex> verts;
    verts.reserve(pe.particles().size() * 6);
    for (const engine::Particle& p : pe.particles()) {
        Vec3 c = pe.world_position(p);
        // Half the size to either side of the centre, so a particle of size 2 reaches 1 each way.
        // The view's own axes keep the square upright on the screen.
        Vec3 rx = v.right * (p.size * 0.5f), uy = v.up * (p.size * 0.5f);
        ColorVertex a{c - rx - uy, {0, 0}, p.color}, b{c + rx - uy, {1, 0}, p.color};
        ColorVertex d{c + rx + uy, {1, 1}, p.color}, e{c - rx + uy, {0, 1}, p.color};
        // Two triangles, a-b-d and a-d-e, sharing the diagonal from lower left to upper right.
        verts.insert(verts.end(), {a, b, d, a, d, e});
    }
    const engine::MaterialDesc* md = pe.drawn_material(0);
    // Untextured particles are round.
    bool textured = md && !md->main_texture.empty();
    Color tint = md ? md->color : Color::white();
    draw_dynamic(verts, material_texture(md), tint, md ? md->main_texture_scale : Vec2{1, 1},
                 md ? md->main_texture_offset : Vec2{0, 0}, !textured);
}

// Sorts the gathered renderers for one view into opaque batches and the late list, and uploads all
// their placements in one go. Nothing is drawn here, but meshes and textures may be uploaded on
// the way, which changes GL bindings.
void SceneRenderer::collect(engine::World& world, const engine::SceneLook& look, const View& v, const Mat4& view_proj) {
    int fog_mode = 0;
    if (look.fog) fog_mode = look.fog_mode == engine::FogMode::Linear ? 1 : look.fog_mode == engine::FogMode::Exponential ? 2 : 3;
    late_.clear();
    parts_.clear();
    instances_.clear();
    light_sets_.clear();
    std::size_t seq = 0;
    for (const DrawItem& item : items_) {
        engine::Renderer& r = *item.renderer;
        if (!shown(r, v)) continue;
        const engine::Bounds bounds = r.bounds();
        // default_view sets no camera and already frames all the enabled renderers, so the clip
        // test is for real cameras only.
        if (v.camera && !engine::in_clip_volume(view_proj, bounds)) continue;
        // A mesh too small to see at its distance is left out (screen_size.hpp).
        if (item.kind == DrawKind::Mesh && too_small_to_draw(v.view, v.projection, bounds, v.height)) continue;
        // What the parts of one renderer have in common. The distance is to the middle of its
        // bounds; number, state and placement are filled in later.
        const LateDraw at{r.sorting_order, engine::distance(bounds.center, v.position), 0, item, {}, 0};
        switch (item.kind) {
            case DrawKind::Mesh: {
                const std::size_t before = late_.size();
                collect_mesh(world, static_cast<engine::MeshRenderer&>(r), at, fog_mode);
                // A mesh may have added no late parts or several; each gets its own number, in the
                // order they were added.
                for (std::size_t i = before; i < late_.size(); ++i) late_[i].seq = seq++;
                break;
            }
            case DrawKind::Particles:
                // An effect with no live particles has nothing to draw and does not count as
                // drawn.
                if (static_cast<engine::ParticleEffect&>(r).particle_count() == 0) break;
                [[fallthrough]];
            case DrawKind::Sprite:
            case DrawKind::Line:
                late_.push_back(at);
                late_.back().seq = seq++;
                ++drawn_renderers_;
                break;
            case DrawKind::None: break;
        }
    }
    // order_ gets the indices into instances_ in drawing order, and a batch's first and count are
    // positions in that order. If order_ is 4, 7, 2, a batch with first 1 and count 2 draws
    // placements 7 and 2.
    make_batches(parts_, batches_, order_);
    // The placements in the order they are drawn, so each batch's copies
    // lie side by side; then one for each transparent part.
    ordered_.clear();
    ordered_.reserve(order_.size() + late_.size());
    for (std::uint32_t i : order_) ordered_.push_back(instances_[i]);
    for (LateDraw& l : late_) {
        // Sprites, lines and particles have their vertices in world space already and need no
        // placement.
        if (l.item.kind != DrawKind::Mesh) continue;
        ordered_.push_back(instances_[l.instance]);
        // Until here the index pointed into instances_; from now on it points into ordered_, which
        // is what the GPU gets and draw_parts reads.
        l.instance = static_cast<std::uint32_t>(ordered_.size() - 1);
    }
    if (!ordered_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(InstanceData)), ordered_.data(),
                     GL_STREAM_DRAW);
    }
}

// Draws the batches with depth writes on and blending off, so that the sky and the blended items
// can be tested against their depth afterwards.
void SceneRenderer::draw_opaque(const engine::SceneLook& look, const View& v, const Mat4& view_proj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Opaque closed shapes never show their backs: culling them halves the
    // pixels a software rasteriser shades, as a box's far faces were
    // otherwise shaded before its near ones. Meshes with a plane or quad are
    // drawn whole.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // These fields must say what the GL calls above have just set, since draw_parts trusts them
    // and skips a change they say is already made.
    front_cw_ = false;
    culling_ = true;
    cull_pass_ = true;
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // Gathering may have uploaded textures, binding them on the way.
    bound_texture_ = 0;
    for (const Batch& b : batches_) draw_parts(b.state, b.first, b.count, look, v, view_proj);
    // Transparent meshes show their backs through their fronts, as before.
    glDisable(GL_CULL_FACE);
    culling_ = false;
    cull_pass_ = false;
}

// Blends the transparent mesh parts, sprites, lines and particles over the finished opaque
// picture, switching between the lit programs and dynamic_ as the sorted list demands.
void SceneRenderer::draw_late(const engine::SceneLook& look, const View& v, const Mat4& view_proj) {
    // Back to front within a sorting order; the gathering order breaks ties.
    std::sort(late_.begin(), late_.end(), [](const LateDraw& a, const LateDraw& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        // The numbers are unique, so items at equal distance come out in the same order although
        // std::sort is not stable.
        return a.seq < b.seq;
    });
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that it adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. With the colour's factors it would stay at 0.5, which matters when the target is
    // a texture shown later.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still hidden by opaque ones in front of them, but do not cut holes in each
    // other; their order comes from the sort.
    glDepthMask(GL_FALSE);
    bool dynamic_ready = false;
    for (const LateDraw& l : late_) {
        engine::Renderer& r = *l.item.renderer;
        if (l.item.kind == DrawKind::Mesh) {
            // Transparent meshes take a lit program; the next sprite, line
            // or effect switches back.
            draw_parts(l.state, l.instance, 1, look, v, view_proj);
            continue;
        }
        // A current_ that is set means a lit program is in use and dynamic_ must be bound again.
        // Its matrix and fog are needed once per view only, as they survive the switch.
        if (current_ || !dynamic_ready) {
            dynamic_.use();
            current_ = nullptr;
            if (!dynamic_ready) {
                glUniformMatrix4fv(dynamic_.loc("u_view_proj"), 1, GL_FALSE, view_proj.m);
                glUniform1i(dynamic_.loc("u_tex"), 0);
                set_fog(dynamic_, look, v);
                dynamic_ready = true;
            }
        }
        switch (l.item.kind) {
            case DrawKind::Sprite: draw_sprite(static_cast<const engine::SpriteRenderer&>(r)); break;
            case DrawKind::Line: draw_line(static_cast<const engine::LineRenderer&>(r), v); break;
            case DrawKind::Particles: draw_particles(static_cast<const engine::ParticleEffect&>(r), v); break;
            case DrawKind::Mesh:
            case DrawKind::None: break;
        }
    }
    // Writes must be on again before the next view, as glClear leaves the depth buffer alone while
    // they are masked.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one view into the framebuffer that is bound. The sky has to come before the late items,
// which blend with whatever lies behind them, and after the opaque ones, which spare it the pixels
// they cover.
void SceneRenderer::draw_view(engine::World& world, const View& v) {
    glViewport(v.x, v.y, v.width, v.height);
    // glClear pays no heed to the viewport, only to the scissor box; without it a small view would
    // wipe the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
    engine::SceneLook look;
    if (auto* rs = world.find_system<engine::RenderSettings>()) look = rs->look;
    // Programs and textures are bound afresh in each view.
    ++view_serial_;
    current_ = nullptr;
    bound_texture_ = 0;
    clear_view(v);
    const Mat4 view_proj = v.projection * v.view;
    collect(world, look, v, view_proj);
    draw_opaque(look, v, view_proj);
    if (v.clear == engine::ClearFlags::Skybox) draw_sky(look, v);
    draw_late(look, v, view_proj);
    // Leaves no mesh's vertex array bound, so an index buffer bound by later code cannot end up in
    // it.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

// Draws one frame into `framebuffer`: cameras with a target texture first, then those on the
// screen, in depth order within each group. init must have succeeded before.
void SceneRenderer::draw(engine::World& world, int width, int height, GLuint framebuffer) {
    draw_calls_ = 0;
    drawn_renderers_ = 0;
    if (++frames_ % 120 == 0) prune_meshes();
    // Every view of this frame draws from one gathering of the renderers.
    gather(world);
    auto* cams = world.find_system<engine::CameraSystem>();
    std::vector<engine::Camera*> cameras = cams ? cams->cameras_by_depth() : std::vector<engine::Camera*>{};

    // Cameras drawing into textures first, so this frame's pictures are shown.
    for (engine::Camera* c : cameras) {
        if (c->target_texture.empty()) continue;
        // The texture is asked for at the frame's own size, so viewport fractions come to the same
        // pixels as on the screen.
        RenderTarget& rt = textures_.target(c->target_texture, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
        // The whole target is cleared first, since a view clears only its own rectangle and may
        // leave the colour alone. That relies on draw_view having switched the scissor test off
        // and draw_late having put depth writes back.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cams->set_current(c);
        draw_view(world, camera_view(*c, width, height));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Cameras drawing into textures do not count: if there are no others, the screen still gets
    // the default view.
    bool drew = false;
    for (engine::Camera* c : cameras) {
        if (!c->target_texture.empty()) continue;
        cams->set_current(c);
        draw_view(world, camera_view(*c, width, height));
        drew = true;
    }
    // No camera stays current once the frame's views are done.
    if (cams) cams->set_current(nullptr);
    if (!drew) draw_view(world, default_view(world, width, height));
}

}  // namespace frontend
