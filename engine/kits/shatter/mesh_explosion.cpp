/*
 * Replaces the visible meshes of an object with flying boxes cut from their bounds. The free
 * explode() collects the renderers, divides their bounds into a grid of cells within the piece
 * limit, works out the centre, inherited velocity, gravity and floor that the pieces share, spawns
 * one object per cell and hides the original last. Afterwards each piece runs on its own through
 * ExplosionPiece, with or without a RigidBody. All random values come from one generator in cell
 * order, so adding, dropping or moving a draw changes the look of every explosion with a fixed
 * seed. MeshExplosion packs its fields into settings and counts the pieces.
 */
#include "engine/kits/shatter/mesh_explosion.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/fx/matrix4.hpp"
#include "engine/fx/mesh.hpp"
#include "engine/fx/mesh_filter.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/kits/shatter/explosion_piece.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// Thinnest piece: flat meshes (planes, quads) still break into visible slabs.
constexpr float kMinPieceEdge = 0.05f;
// Most cells along one axis of one renderer, so a long wall cannot ask for
// thousands before the growth loop runs.
constexpr int kMaxCellsPerAxis = 16;
// How far below the explosion the ground is looked for.
constexpr float kGroundProbe = 200.0f;

// One piece to be spawned; `slot` is the material of `source` it will wear.
struct Cell {
    MeshRenderer* source = nullptr;
    int slot = 0;
    Vec3 centre{};  // world
    Quat rotation{};
    Vec3 size{};  // world extent along the renderer's axes
};

// A renderer to cut up. `local` keeps the true mesh bounds, which place the cells, while `extent`
// has a minimum thickness and decides their number and size.
struct Source {
    MeshRenderer* renderer = nullptr;
    Bounds local;  // mesh bounds in the renderer's space
    Mat4 to_world;
    Quat rotation;
    Vec3 extent;  // world size of the local bounds along the renderer's axes
};

// One mesh serves pieces of every size, since the size is in the transform's scale.
std::shared_ptr<const Mesh> unit_box() {
    // Immutable once made, so every world can share it.
    static const std::shared_ptr<const Mesh> box = Mesh::primitive(Primitive::Box, Vec3::one());
    return box;
}

// Rounds to the nearest whole number of cells: 2.6 metres at an edge of 0.5 gives 5, 0.1 metres
// still gives 1, and 40 metres would give 80 but stops at 16.
int cells_along(float extent, float edge) {
    return std::clamp(static_cast<int>(std::lround(extent / edge)), 1, kMaxCellsPerAxis);
}

int cell_count(const Source& s, float edge) {
    return cells_along(s.extent.x, edge) * cells_along(s.extent.y, edge) * cells_along(s.extent.z, edge);
}

std::vector<Source> visible_sources(const GameObject& obj) {
    std::vector<Source> out;
    for (MeshRenderer* r : obj.get_components_in_children<MeshRenderer>(false)) {
        // Renderers switched off by an earlier explosion are passed over, so a body that stayed
        // active does not burst twice. Pieces are never cut into smaller pieces.
        if (!r->is_active_and_enabled() || r->game_object().get_component<ExplosionPiece>()) continue;
        MeshFilter* f = r->filter();
        auto mesh = f ? f->mesh() : nullptr;
        if (!mesh || mesh->empty()) continue;
        const Transform& t = r->transform();
        Vec3 s = t.lossy_scale();
        // A mirrored object has a negative scale, which would turn the extents negative.
        s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        Source src;
        src.renderer = r;
        src.local = mesh->bounds();
        src.to_world = local_to_world_matrix(t);
        src.rotation = t.rotation();
        Vec3 e = scale(src.local.size, s);
        // A flat 10 by 10 metre plane becomes 10 by 0.05 by 10.
        src.extent = {std::max(e.x, kMinPieceEdge), std::max(e.y, kMinPieceEdge), std::max(e.z, kMinPieceEdge)};
        out.push_back(src);
    }
    return out;
}

std::vector<Cell> cut_cells(const std::vector<Source>& sources, float piece_size, int max_pieces) {
    // The lower bound also keeps cells_along from dividing by zero when piece_size is 0.
    float edge = std::max(piece_size, kMinPieceEdge);
    // A 2 metre cube at edge 0.5 counts 4 x 4 x 4 = 64; with a limit of 30 one growth step to 0.6
    // gives 3 x 3 x 3 = 27. The total cannot fall below the number of sources, so the loop needs
    // its own bound of 80 steps.
    auto total = [&] {
        int n = 0;
        for (const auto& s : sources) n += cell_count(s, edge);
        return n;
    };
    // Grow the cells until the explosion fits; each renderer keeps at least one.
    for (int i = 0; i < 80 && total() > max_pieces; ++i) edge *= 1.2f;

    std::vector<Cell> cells;
    for (const auto& s : sources) {
        const int nx = cells_along(s.extent.x, edge), ny = cells_along(s.extent.y, edge),
                  nz = cells_along(s.extent.z, edge);
        const Vec3 lo = s.local.min();
        // Two steps for one grid: `step` is in mesh space, where to_world still applies the scale,
        // and `world_step` is the finished size of a piece.
        const Vec3 step{s.local.size.x / nx, s.local.size.y / ny, s.local.size.z / nz};
        const Vec3 world_step{s.extent.x / nx, s.extent.y / ny, s.extent.z / nz};
        // At least 1, because the slot is taken modulo this number.
        const int slots = std::max(1, s.renderer->material_count());
        int k = 0;
        for (int ix = 0; ix < nx; ++ix)
            for (int iy = 0; iy < ny; ++iy)
                for (int iz = 0; iz < nz; ++iz, ++k) {
                    // The half puts the point in the middle of its cell: bounds from -1 to 1 cut
                    // in 4 have their first centre at -0.75.
                    Vec3 local = lo + Vec3{step.x * (ix + 0.5f), step.y * (iy + 0.5f), step.z * (iz + 0.5f)};
                    // Multi-material meshes: spread the slots over the pieces.
                    cells.push_back({s.renderer, k % slots, s.to_world.transform_point(local), s.rotation, world_step});
                }
    }
    if (static_cast<int>(cells.size()) > max_pieces) {
        // More renderers than pieces allowed: keep the biggest chunks.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.size.x * a.size.y * a.size.z > b.size.x * b.size.y * b.size.z;
        });
        cells.resize(static_cast<std::size_t>(std::max(max_pieces, 0)));
    }
    return cells;
}

// Used when the settings carry a seed of 0.
std::uint64_t derive_seed(const GameObject& obj, Vec3 centre) {
    // FNV-1a over the name, the place and the frame: reproducible in a
    // headless run, different for two bodies blowing up together.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(obj.name().data(), obj.name().size());
    mix(&centre, sizeof centre);
    // Held in a fixed-width local so that the same eight bytes are hashed whatever type the frame
    // counter has.
    std::int64_t frame = obj.world().time().frame;
    mix(&frame, sizeof frame);
    return h;
}

// Draws points in a cube and keeps those inside the unit ball, since normalising the corners too
// would favour the diagonals; very short vectors are dropped before the division. About half the
// tries succeed, so all eight fail roughly once in 400 calls. The braces guarantee that x, y and z
// are drawn in that order.
Vec3 random_direction(Random& rng) {
    for (int i = 0; i < 8; ++i) {
        Vec3 v{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)};
        float l = v.length();
        if (l > 0.1f && l <= 1.0f) return v / l;
    }
    return Vec3::up();
}

// Takes the first hit that passes the filters, so the result rests on the order ray_cast_all
// returns them in. `height` is written only when this returns true.
bool ground_below(World& w, const GameObject& obj, Vec3 from, float& height) {
    Physics* physics = w.find_system<Physics>();
    if (!physics) return false;
    // Game code may have moved things since the last physics step.
    physics->sync_transforms();
    for (const RayHit& hit : physics->ray_cast_all(from, Vec3::down(), kGroundProbe)) {
        if (!hit.game_object) continue;
        const Transform& t = hit.game_object->transform();
        // The object's own colliders stay on while it is only hidden.
        if (&t == &obj.transform() || t.is_child_of(obj.transform())) continue;
        // Debris of an earlier explosion must not count as ground.
        if (hit.game_object->get_component<ExplosionPiece>()) continue;
        height = hit.point.y;
        return true;
    }
    return false;
}

void copy_material(MeshRenderer& from, int slot, MeshRenderer& to) {
    // Collected before anything is hidden, as disabled renderers are left out.
    to.set_shared_material(from.shared_material(slot), 0);
    // A run-time instance (a tint, a hit flash) is what the player sees; share it.
    if (from.has_instance(slot)) to.set_material(from.material_instance(slot), 0);
    to.cast_shadows = from.cast_shadows;
    to.receive_shadows = from.receive_shadows;
}

}  // namespace

// Returns the number of pieces. A return of 0 does not always mean that nothing happened: with
// max_pieces at 0 or below no cell is left, yet the object is still hidden at the end.
int explode(GameObject& obj, const ExplosionSettings& s) {
    if (obj.is_destroyed() || !obj.active_in_hierarchy()) return 0;
    std::vector<Source> sources = visible_sources(obj);
    if (sources.empty()) return 0;

    World& w = obj.world();
    const int max_pieces = std::clamp(s.max_pieces, 0, kMaxExplosionPieces);
    std::vector<Cell> cells = cut_cells(sources, s.piece_size, max_pieces);

    // Starts from a real renderer's bounds, because an empty box at the origin would pull the
    // centre towards it.
    Bounds all = sources.front().renderer->bounds();
    for (const auto& src : sources) all.encapsulate(src.renderer->bounds());
    const Vec3 centre = all.center;

    Vec3 inherited{};
    if (s.inherit_velocity)
        if (auto* rb = obj.get_component_in_parent<RigidBody>()) inherited = rb->velocity();
    Vec3 gravity{};
    if (s.use_gravity) {
        Physics* physics = w.find_system<Physics>();
        gravity = physics ? physics->gravity() : Vec3{0, -9.81f, 0};
    }
    float floor = 0;
    // The ray is cast only when pieces move themselves and fall; colliders find the ground through
    // physics. All pieces share this one height, measured below the centre, even where the terrain
    // slopes.
    const bool has_floor = s.use_gravity && !s.piece_colliders && ground_below(w, obj, centre, floor);

    Random rng(s.seed ? s.seed : derive_seed(obj, centre));
    const float lifetime = std::max(s.piece_lifetime, 0.0f);
    // Needs the lifetime already held at 0 or above, since std::clamp is undefined when its upper
    // bound is below its lower one.
    const float shrink = std::clamp(s.shrink_time, 0.0f, lifetime);

    for (const Cell& c : cells) {
        // Created without a parent, so that switching the object off below does not hide its
        // pieces.
        GameObject& p = w.create_object(obj.name() + " piece");
        p.set_layer(c.source->game_object().layer());
        Transform& t = p.transform();
        t.set_position(c.centre);
        t.set_rotation(c.rotation);
        // Slightly smaller than the cell, so the chunks read as broken apart.
        const Vec3 size = c.size * rng.range(0.75f, 1.0f);
        t.set_local_scale(size);

        auto* filter = p.add_component<MeshFilter>();
        filter->set_mesh(unit_box());
        auto* renderer = p.add_component<MeshRenderer>();
        copy_material(*c.source, c.slot, *renderer);

        Vec3 out = c.centre - centre;
        // A cell within a millimetre of the centre, such as the only cell of a single mesh, has no
        // outward direction and gets a random one.
        Vec3 dir = out.sqr_length() > 1e-6f ? out.normalized() : random_direction(rng);
        dir = (dir + random_direction(rng) * 0.35f + Vec3::up() * s.upward_bias).normalized();
        // The outward, random and upward parts can cancel out, for instance with a negative bias.
        if (dir == Vec3{}) dir = Vec3::up();
        // `force` acts as a launch speed, whatever the mass: 10 gives 6 to 12 before the inherited
        // velocity is added.
        const Vec3 velocity = dir * (s.force * rng.range(0.6f, 1.2f)) + inherited;
        const Vec3 axis = random_direction(rng);
        const float spin = s.spin * rng.range(0.4f, 1.0f);

        auto* piece = p.add_component<ExplosionPiece>();
        piece->lifetime = lifetime;
        piece->shrink_time = shrink;
        // ExplosionPiece rewrites the scale from this on each update, so it has to match the scale
        // set above or the piece would jump in size.
        piece->size = size;
        if (s.piece_colliders) {
            // The body does the moving; the component still counts the lifetime and shrinks the
            // piece.
            piece->moves_itself = false;
            auto* rb = p.add_component<RigidBody>();
            rb->use_gravity = s.use_gravity;
            rb->mass = 1;
            rb->drag = 0.1f;
            p.add_component<BoxCollider>();  // unit box, scaled with the piece
            rb->set_velocity(velocity);
            // The body takes radians a second, while spin_speed in the other branch stays in
            // degrees.
            rb->set_angular_velocity(axis * (spin * kDeg2Rad));
        } else {
            piece->velocity = velocity;
            piece->gravity = gravity;
            piece->spin_axis = axis;
            piece->spin_speed = spin;
            piece->has_floor = has_floor;
            piece->floor_height = floor;
        }
    }

    // Done last, after the pieces have taken layer, materials and shadow flags from the renderers.
    // Disabling only the renderers leaves the object's other components running.
    if (s.deactivate_object) {
        obj.set_active(false);
    } else {
        for (const auto& src : sources) src.renderer->set_enabled(false);
    }
    return static_cast<int>(cells.size());
}

int explode(GameObject& obj) {
    // Going through the component applies its own settings and adds to its count.
    if (auto* m = obj.get_component<MeshExplosion>()) return m->explode();
    return explode(obj, ExplosionSettings{});
}

// Copied field by field, so a new setting has to be added here as well as in reflect(). The seed
// is not among the fields and keeps the default from ExplosionSettings.
ExplosionSettings MeshExplosion::settings() const {
    ExplosionSettings s;
    s.piece_size = piece_size;
    s.max_pieces = max_pieces;
    s.force = force;
    s.upward_bias = upward_bias;
    s.spin = spin;
    s.piece_lifetime = piece_lifetime;
    s.shrink_time = shrink_time;
    s.use_gravity = use_gravity;
    s.inherit_velocity = inherit_velocity;
    s.deactivate_object = deactivate_object;
    s.piece_colliders = piece_colliders;
    return s;
}

int MeshExplosion::explode() {
    // The qualifier is needed: inside the class the member explode() hides the free functions.
    int n = engine::explode(game_object(), settings());
    // Adds up over repeated explosions.
    pieces_spawned_ += n;
    return n;
}

void MeshExplosion::reflect(TypeBuilder<MeshExplosion>& t) {
    t.field("piece_size", &MeshExplosion::piece_size);
    t.field("max_pieces", &MeshExplosion::max_pieces);
    t.field("force", &MeshExplosion::force);
    t.field("upward_bias", &MeshExplosion::upward_bias);
    t.field("spin", &MeshExplosion::spin);
    t.field("piece_lifetime", &MeshExplosion::piece_lifetime);
    t.field("shrink_time", &MeshExplosion::shrink_time);
    t.field("use_gravity", &MeshExplosion::use_gravity);
    t.field("inherit_velocity", &MeshExplosion::inherit_velocity);
    t.field("deactivate_object", &MeshExplosion::deactivate_object);
    t.field("piece_colliders", &MeshExplosion::piece_colliders);
    t.property<int>("pieces_spawned", [](const MeshExplosion& m) { return m.pieces_spawned(); });
    t.op("Explode", &MeshExplosion::explode);
}

void register_shatter_kit_types() {
    // Behaviour, the renderers and the physics types come first.
    register_engine_types();
    register_physics_types();
    auto& r = registry();
    r.add<MeshExplosion, Behaviour>("MeshExplosion");
    r.add<ExplosionPiece, Behaviour>("ExplosionPiece");
}

}  // namespace engine
