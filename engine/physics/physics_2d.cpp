// The 2D physics system: registration, the sync of transforms and fields
// into Box2D, the step and write-back, overlap bookkeeping and callbacks,
// and point tests.
//
// Box2D only makes contacts where a dynamic body takes part; the game's 2D
// pieces are mostly kinematic or static (a wheel turned by its transform,
// tiles slid on a grid), so overlaps are found here instead: each collider's
// bounds are looked up in Box2D's broadphase and candidate pairs tested
// exactly. Box2D still moves the dynamic bodies and resolves their contacts.
#include "engine/physics/physics_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/box2d_scene.hpp"
#include "engine/physics/contact_2d.hpp"

namespace engine {

namespace {

// Rotation about z of a pose, in radians (counter-clockwise seen from -z).
float angle_of(const Quat& q) {
    // Only the turned right axis matters, so a tilt out of the plane does not fail, it just
    // shortens the projection. A quarter turn sends (1, 0) to (0, 1), and atan2(1, 0) gives pi /
    // 2. The result lies between -pi and pi, while Box2D's own body angles keep counting past a
    // full turn.
    const Vec3 right = q * Vec3::right();
    return std::atan2(right.y, right.x);
}

Vec2 xy(Vec3 v) { return {v.x, v.y}; }

Vec2 rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

b2BodyType b2_type(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

}  // namespace

// ------------------------------------------------------------------ system

Physics2D::Impl::Impl(World& w) : world(w), b2(b2Vec2(0, -9.81f)) { b2.SetAllowSleeping(false); }

Physics2D::Impl::~Impl() = default;  // the b2World frees its bodies and fixtures

Physics2D::Physics2D(World& world) : impl_(std::make_unique<Impl>(world)) {}
Physics2D::~Physics2D() = default;

Vec2 Physics2D::gravity() const { return impl_->gravity; }

// gravity() answers from the first copy and the step uses the second, so both change together.
void Physics2D::set_gravity(Vec2 g) {
    impl_->gravity = g;
    impl_->b2.SetGravity(to_b2(g));
}

int Physics2D::body_count() const { return impl_->live_bodies; }
int Physics2D::collider_count() const { return impl_->live_colliders; }
int Physics2D::pair_count() const { return static_cast<int>(impl_->pairs.size()); }

void Physics2D::physics_step(double dt) { impl_->step(dt); }

// The last step's length turns a pending kinematic move into a velocity, as if the next step will
// be as long. Raising busy keeps callbacks from running while the tables are walked; flush() comes
// after it drops.
void Physics2D::sync_transforms() {
    ++impl_->busy;
    impl_->sync(impl_->last_dt);
    --impl_->busy;
    impl_->flush();
}

// A slot of -1 means the component is not registered, so one that was already removed passes
// through untouched.
void Physics2D::component_destroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider2D*>(&c)) {
        if (col->slot_ >= 0) remove_collider(*col);
    } else if (auto* rb = dynamic_cast<RigidBody2D*>(&c)) {
        if (rb->slot_ >= 0) remove_body(*rb);
    }
}

void Physics2D::add_collider(Collider2D& c) {
    if (c.slot_ >= 0) return;
    c.slot_ = impl_->add_collider(c);
}

// The slot is cleared before the entry goes, because the removal ends in a flush that may run game
// callbacks. A callback that removes the same collider again then finds -1 and returns.
void Physics2D::remove_collider(Collider2D& c) {
    if (c.slot_ < 0) return;
    int slot = c.slot_;
    c.slot_ = -1;
    impl_->remove_collider(slot);
}

void Physics2D::add_body(RigidBody2D& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = impl_->add_body(b);
}

void Physics2D::remove_body(RigidBody2D& b) {
    if (b.slot_ < 0) return;
    int slot = b.slot_;
    // The simulated velocities are saved on the component, so that add_body() can start the new
    // Box2D body with them if it is registered again. Box2D turns in radians, the component in
    // degrees.
    if (auto& e = impl_->bodies[static_cast<std::size_t>(slot)]; e.b) {
        b.velocity_ = from_b2(e.b->GetLinearVelocity());
        b.angular_velocity_ = e.b->GetAngularVelocity() * kRad2Deg;
    }
    b.slot_ = -1;
    impl_->remove_body(slot);
}

// Answers from the owner found at the collider's last sync, so a change of parent since then does
// not show yet. Null when the collider is unregistered or moves with no body.
RigidBody2D* Physics2D::attached_body(const Collider2D& c) const {
    if (c.slot_ < 0) return nullptr;
    int b = impl_->colliders[static_cast<std::size_t>(c.slot_)].body;
    return b >= 0 ? impl_->bodies[static_cast<std::size_t>(b)].body : nullptr;
}

Body2DEntry* Physics2D::Impl::body_of(const RigidBody2D& r) {
    if (r.slot_ < 0) return nullptr;
    return &bodies[static_cast<std::size_t>(r.slot_)];
}

// ------------------------------------------------------------ registration

int Physics2D::Impl::add_collider(Collider2D& c) {
    // The id is new for each registration while slots are reused, so slot and id together tell
    // this collider from an earlier holder of the slot. Ids also record the order of registration,
    // which pairing and point tests rely on. The fixture is built at once rather than at the next
    // step.
    const int slot = take_slot(colliders, free_colliders);
    Collider2DEntry& e = colliders[static_cast<std::size_t>(slot)];
    e.collider = &c;
    e.id = next_id++;
    ++live_colliders;
    ++busy;
    sync_collider(slot);
    --busy;
    return slot;
}

void Physics2D::Impl::remove_collider(int slot) {
    // Pairs end first, while the slot still holds the collider and its id, which the exit events
    // are made from.
    end_pairs_of(slot);
    ++busy;
    unhome(slot);
    release_slot(colliders, free_colliders, slot);
    --live_colliders;
    --busy;
    flush();
}

int Physics2D::Impl::add_body(RigidBody2D& r) {
    const int slot = take_slot(bodies, free_bodies);
    Body2DEntry& e = bodies[static_cast<std::size_t>(slot)];
    e.body = &r;
    e.pose = world_pose(r.transform());
    b2BodyDef def;
    def.type = b2_type(r.body_type);
    def.position = to_b2(xy(e.pose.position));
    def.angle = angle_of(e.pose.rotation);
    def.allowSleep = false;
    def.linearVelocity = to_b2(r.velocity_);
    def.angularVelocity = r.angular_velocity_ * kDeg2Rad;
    e.type = r.body_type;
    e.b = b2.CreateBody(&def);
    // Must be filled before the colliders below are synced, since find_owner() looks bodies up
    // here.
    body_by_object[&r.game_object()] = slot;
    ++live_bodies;
    ++busy;
    apply_settings(slot);
    // Colliders registered earlier sit on static bodies of their own or on a body higher up.
    // Syncing them finds the nearest owner again and moves their fixtures here, unless a closer
    // body holds them.
    for (Collider2D* c : r.game_object().get_components_in_children<Collider2D>())
        if (c->slot_ >= 0) sync_collider(c->slot_);
    // Done after the colliders are in place, as the inertia is derived from their shapes.
    apply_mass(slot);
    --busy;
    return slot;
}

void Physics2D::Impl::remove_body(int slot) {
    ++busy;
    Body2DEntry& e = bodies[static_cast<std::size_t>(slot)];
    // Erased before the colliders are synced again, or find_owner() would hand them back to the
    // body being removed.
    body_by_object.erase(&e.body->game_object());
    std::vector<int> affected;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2DEntry& c = colliders[i];
        if (!c.collider || c.body != slot) continue;
        // Its fixture goes with the body.
        c.fixture = nullptr;
        // Forces a rebuild in sync_collider(). With no other body above, owner and body are both
        // -1, and nothing else might look changed.
        c.homed = false;
        c.body = -1;
        affected.push_back(static_cast<int>(i));
    }
    b2.DestroyBody(e.b);
    release_slot(bodies, free_bodies, slot);
    --live_bodies;
    // Each one now goes to the next body up its parents or, failing that, to a static body of its
    // own.
    for (int c : affected) sync_collider(c);
    --busy;
    flush();
}

// -------------------------------------------------------------------- sync

int Physics2D::Impl::find_owner(const Transform& t) const {
    if (body_by_object.empty()) return -1;
    // Starts at the collider's own object and climbs, so the nearest body wins over one further
    // up.
    for (const Transform* up = &t; up; up = up->parent()) {
        auto it = body_by_object.find(&up->game_object());
        if (it != body_by_object.end()) return it->second;
    }
    return -1;
}

// Builds the fixture from the entry's desc, scale, pose, trigger and body, which the caller has
// just set; any former fixture must already be gone through unhome().
void Physics2D::Impl::home(int slot) {
    Collider2DEntry& e = colliders[static_cast<std::size_t>(slot)];
    e.homed = true;
    b2Body* holder;
    Vec2 centre;
    float angle;
    if (e.body >= 0) {
        holder = bodies[static_cast<std::size_t>(e.body)].b;
        angle = angle_of(e.pose.rotation);
        // The pose is relative to the body here, so the fixture carries position, turn and offset
        // itself. With a relative position of (2, 0), a quarter turn and an offset of (1, 0) at
        // scale 1, the centre is (2, 1).
        centre = xy(e.pose.position) +
                 rotate({e.desc.offset.x * e.scale.x, e.desc.offset.y * e.scale.y}, angle);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = to_b2(xy(e.pose.position));
        def.angle = angle_of(e.pose.rotation);
        e.own_body = b2.CreateBody(&def);
        holder = e.own_body;
        // The static body already carries the position and the turn, so only the scaled offset is
        // left for the fixture.
        angle = 0;
        centre = {e.desc.offset.x * e.scale.x, e.desc.offset.y * e.scale.y};
    }
    b2FixtureDef fd;
    b2PolygonShape box;
    b2CircleShape circle;
    if (e.desc.kind == Collider2DShape::Kind::Circle) {
        circle.m_p = to_b2(centre);
        // A circle cannot stretch, so the larger scale counts: radius 0.5 at scale (2, 3) becomes
        // 1.5. The floor of 0.005 keeps a zero radius from making an empty shape.
        circle.m_radius = std::max(std::fabs(e.desc.radius) * std::max(e.scale.x, e.scale.y), 0.005f);
        fd.shape = &circle;
    } else {
        // SetAsBox takes half sizes: a width of 1 at scale 2 gives 1. The same floor applies to
        // flat boxes.
        const float hx = std::max(std::fabs(e.desc.size.x) * e.scale.x * 0.5f, 0.005f);
        const float hy = std::max(std::fabs(e.desc.size.y) * e.scale.y * 0.5f, 0.005f);
        box.SetAsBox(hx, hy, to_b2(centre), angle);
        fd.shape = &box;
    }
    fd.isSensor = e.trigger;
    // Equal density just weighs the shapes against each other by area; apply_mass() then scales
    // the total to the body's mass field.
    fd.density = 1;
    fd.friction = 0.4f;
    // Stored one higher than the slot, because 0 is what a fixture without user data holds;
    // slot_of() takes the one off again.
    fd.userData.pointer = static_cast<uintptr_t>(slot) + 1;
    e.fixture = holder->CreateFixture(&fd);
    if (e.body >= 0) {
        Body2DEntry& b = bodies[static_cast<std::size_t>(e.body)];
        b.colliders.push_back(slot);
        b.mass_dirty = true;
    }
}

// Undoes home() for either kind of holder. An entry that has neither, such as one whose body was
// just destroyed, only gets its fields cleared.
void Physics2D::Impl::unhome(int slot) {
    Collider2DEntry& e = colliders[static_cast<std::size_t>(slot)];
    if (e.own_body) {
        b2.DestroyBody(e.own_body);  // and its fixture
        e.own_body = nullptr;
    } else if (e.fixture && e.body >= 0) {
        Body2DEntry& b = bodies[static_cast<std::size_t>(e.body)];
        b.b->DestroyFixture(e.fixture);
        b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), slot), b.colliders.end());
        b.mass_dirty = true;
    }
    e.fixture = nullptr;
    e.homed = false;
}

void Physics2D::Impl::sync_collider(int slot) {
    Collider2DEntry& e = colliders[static_cast<std::size_t>(slot)];
    Collider2D& c = *e.collider;
    const Transform& t = c.transform();
    const int owner = find_owner(t);
    Collider2DShape d;
    c.describe(d);
    PhysicsPose pose;
    if (owner >= 0) {
        const Transform& bt = bodies[static_cast<std::size_t>(owner)].body->transform();
        // Box2D bodies have no scale, so the body's scale is worked into the relative pose: a
        // child at 1 under a body of scale 2 sits 2 units from the body's origin.
        const Vec3 body_scale = world_pose(bt).scale;
        const PhysicsPose rel = relative_pose(t, &bt);
        pose = {scale(body_scale, rel.position), rel.rotation, scale(body_scale, rel.scale)};
    } else {
        pose = world_pose(t);
    }
    // A mirrored (negative) scale still gives a positive size.
    const Vec2 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y)};
    const bool trigger = c.is_trigger;
    if (!is_finite(pose)) {
        // Left where it was last seen; said once, not every step.
        if (!e.warned_nonfinite)
            log_warning("Physics: " + c.game_object().path() + " has a non-finite position, rotation or scale");
        e.warned_nonfinite = true;
        return;
    }
    // Fixtures are rebuilt, not edited: a new owner needs a fixture on another body, and a new
    // shape or scale needs new geometry. The first sync also lands here, as homed is still false.
    const bool rehome = !e.homed || owner != e.body || trigger != e.trigger;
    const bool reshape = !d.same_as(e.desc) || !(s == e.scale);
    // A collider on a body whose pose relative to it changed is rebuilt too:
    // its fixture is placed in the body's frame.
    const bool replace = owner >= 0 && !(pose == e.pose);
    if (rehome || reshape || replace) {
        unhome(slot);
        Collider2DEntry& f = colliders[static_cast<std::size_t>(slot)];
        f.body = owner;
        f.trigger = trigger;
        f.desc = d;
        f.scale = s;
        f.pose = pose;
        home(slot);
        return;
    }
    // Past this line the collider has no body, since a changed pose under a body was rebuilt
    // above. Its fixture is fixed in the frame of own_body, so moving that body is enough.
    if (pose == e.pose) return;
    e.pose = pose;
    e.own_body->SetTransform(to_b2(xy(pose.position)), angle_of(pose.rotation));
}

// Compares the designer fields with the values last applied, so Box2D is only told of real
// changes.
void Physics2D::Impl::apply_settings(int slot) {
    Body2DEntry& e = bodies[static_cast<std::size_t>(slot)];
    const RigidBody2D& r = *e.body;
    if (r.body_type != e.type) {
        e.type = r.body_type;
        e.b->SetType(b2_type(e.type));
        e.mass_dirty = true;
    }
    // Compared after the same floor that apply_mass() uses; otherwise a mass of 0 would look
    // changed at each sync.
    if (std::max(r.mass, 1e-4f) != e.mass) e.mass_dirty = true;
    if (r.gravity_scale != e.gravity_scale) {
        e.gravity_scale = r.gravity_scale;
        e.b->SetGravityScale(r.gravity_scale);
    }
    if (r.drag != e.drag || r.angular_drag != e.angular_drag) {
        // Box2D damps as v / (1 + dt x damping): the designers' drag as is.
        e.drag = r.drag;
        e.angular_drag = r.angular_drag;
        e.b->SetLinearDamping(std::max(r.drag, 0.0f));
        e.b->SetAngularDamping(std::max(r.angular_drag, 0.0f));
    }
    if (r.constraints != e.constraints) {
        e.constraints = r.constraints;
        e.b->SetFixedRotation((r.constraints & kFreeze2DRotation) != 0);
        // The place where the freeze begins; write_back() returns the frozen axes to it after each
        // step.
        e.held_position = from_b2(e.b->GetPosition());
        b2Vec2 v = e.b->GetLinearVelocity();
        if (r.constraints & kFreeze2DPositionX) v.x = 0;
        if (r.constraints & kFreeze2DPositionY) v.y = 0;
        e.b->SetLinearVelocity(v);
    }
    if (e.mass_dirty) apply_mass(slot);
}

void Physics2D::Impl::apply_mass(int slot) {
    Body2DEntry& e = bodies[static_cast<std::size_t>(slot)];
    e.mass_dirty = false;
    e.mass = std::max(e.body->mass, 1e-4f);
    // Box2D gives mass to dynamic bodies only. The wanted mass is noted above all the same, and a
    // change of type marks it dirty again.
    if (e.type != BodyType2D::Dynamic) return;
    e.b->ResetMassData();  // from the fixtures' areas
    b2MassData md;
    e.b->GetMassData(&md);
    // Keeps the shapes' spread of mass but scales it to the wanted total. A centred 2 by 1 box has
    // mass 2 and inertia 2 x 5 / 12 = 0.83, so 0.417 per unit; at mass 10 it gets 4.17. Without
    // any mass from fixtures, 0.1 per unit stands in.
    const float inertia_per_mass = md.mass > 0 ? md.I / md.mass : 0.1f;
    md.I = inertia_per_mass * e.mass;
    md.mass = e.mass;
    e.b->SetMassData(&md);
    e.b->SetFixedRotation((e.constraints & kFreeze2DRotation) != 0);
}

void Physics2D::Impl::sync_body_pose(int slot, double dt) {
    Body2DEntry& e = bodies[static_cast<std::size_t>(slot)];
    RigidBody2D& r = *e.body;
    if (e.mass_dirty) apply_mass(slot);
    const PhysicsPose now = world_pose(r.transform());
    b2Vec2 at = e.b->GetPosition();
    float angle = e.b->GetAngle();
    // The saved pose is what the last sync or write_back() left, so a difference means that
    // something else moved the transform, and the body jumps there. The simulation's own motion
    // does not count as a move.
    if (!(now.position == e.pose.position && now.rotation == e.pose.rotation) && is_finite(now)) {
        at = to_b2(xy(now.position));
        angle = angle_of(now.rotation);
        e.b->SetTransform(at, angle);
        e.held_position = from_b2(at);
    }
    e.pose.position = now.position;
    e.pose.rotation = now.rotation;
    if (r.has_move_position_ || r.has_move_rotation_) {
        // A request for only position or only rotation keeps the other part where the body is now.
        // The flags are cleared below, so each request is used once.
        const b2Vec2 target = r.has_move_position_ ? to_b2(r.move_position_) : at;
        const float target_angle = r.has_move_rotation_ ? r.move_rotation_ * kDeg2Rad : angle;
        r.has_move_position_ = r.has_move_rotation_ = false;
        if (e.type == BodyType2D::Kinematic && dt > 0) {
            // Swept there during the step, pushing dynamic bodies on the way.
            e.b->SetLinearVelocity((1.0f / static_cast<float>(dt)) * (target - at));
            e.b->SetAngularVelocity((target_angle - angle) / static_cast<float>(dt));
        } else {
            e.b->SetTransform(target, target_angle);
            e.held_position = from_b2(target);
        }
        e.moved_kinematic = true;
        e.target_position = from_b2(target);
        e.target_angle = target_angle;
    }
    // Taken before the step, because resolving contacts changes the velocities; collect_pairs()
    // reports impact speeds from this.
    e.pre_velocity = from_b2(e.b->GetLinearVelocity());
}

// The order matters: bodies first, so that colliders find current owners; colliders next, as they
// may mark a body's mass dirty; poses last, which settle that mass. Callers hold busy, so removals
// in these loops queue their exit events without running callbacks.
void Physics2D::Impl::sync(double dt) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].body) continue;
        if (bodies[i].body->is_destroyed()) {
            // Cleared here because this calls the Impl removal directly, past the Physics2D method
            // that would do it.
            bodies[i].body->slot_ = -1;
            remove_body(static_cast<int>(i));
            continue;
        }
        apply_settings(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2DEntry& e = colliders[i];
        if (!e.collider) continue;
        if (e.collider->is_destroyed()) {
            e.collider->slot_ = -1;
            remove_collider(static_cast<int>(i));
            continue;
        }
        sync_collider(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].body) sync_body_pose(static_cast<int>(i), dt);
}

// -------------------------------------------------------------------- step

void Physics2D::Impl::step(double dt) {
    last_dt = dt;
    ++busy;
    sync(dt);
    // 8 velocity and 3 position iterations.
    b2.Step(static_cast<float>(dt), 8, 3);
    // Comes before the pairs are collected, since it also puts frozen and kinematic bodies at
    // their final places in Box2D, and the overlap tests should see those.
    write_back();
    collect_pairs();
    --busy;
    flush();
}

void Physics2D::Impl::write_back() {
    for (auto& e : bodies) {
        if (!e.body) continue;
        const bool moved = e.moved_kinematic;
        e.moved_kinematic = false;
        if (e.type == BodyType2D::Kinematic && moved) {
            // Exactly where it was sent, and still again.
            e.b->SetTransform(to_b2(e.target_position), e.target_angle);
            // The sweep velocity was meant for one step; left in place it would carry the body on
            // past its target.
            e.b->SetLinearVelocity(b2Vec2(0, 0));
            e.b->SetAngularVelocity(0);
        } else if (e.type != BodyType2D::Dynamic) {
            continue;
        }
        b2Vec2 p = e.b->GetPosition();
        if (e.constraints > 0 && (e.constraints & (kFreeze2DPositionX | kFreeze2DPositionY))) {
            b2Vec2 v = e.b->GetLinearVelocity();
            // Undoes any drift along a frozen axis: held at y = 2 and pushed to 2.1, the body goes
            // back to 2 with no speed along y.
            if (e.constraints & kFreeze2DPositionX) p.x = e.held_position.x, v.x = 0;
            if (e.constraints & kFreeze2DPositionY) p.y = e.held_position.y, v.y = 0;
            e.b->SetTransform(p, e.b->GetAngle());
            e.b->SetLinearVelocity(v);
        }
        Transform& t = e.body->transform();
        // Box2D knows no depth, so z is kept from the transform.
        const Vec3 was = world_pose(t).position;
        t.set_position({p.x, p.y, was.z});
        // Turn by the change of angle only, so a tilt out of the plane stays.
        const float turn = e.b->GetAngle() - angle_of(e.pose.rotation);
        if (std::fabs(turn) > 1e-7f)
            t.set_rotation(Quat::angle_axis(turn * kRad2Deg, Vec3::forward()) * e.pose.rotation);
        // Read back rather than assumed: going through a parent can round the values, and
        // sync_body_pose() compares exactly. A saved pose that was slightly off would look like a
        // move by game code at the next sync.
        const PhysicsPose now = world_pose(t);
        e.pose.position = now.position;
        e.pose.rotation = now.rotation;
    }
}

// Kinematic bodies count as moving even while they rest; a collider without a body does not.
bool Physics2D::Impl::moving(int slot) const {
    const Collider2DEntry& e = colliders[static_cast<std::size_t>(slot)];
    return e.body >= 0 && bodies[static_cast<std::size_t>(e.body)].type != BodyType2D::Static;
}

namespace {

// Gathers each fixture the broadphase reports; returning true keeps the query going. These are
// matches by bounds, so callers still test exactly.
struct Candidates : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
        hits.push_back(f);
        return true;
    }
};

int slot_of(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer) - 1; }

// A contact point and the normal from `b` towards `a` for two touching solid shapes.
bool contact_of(const b2Fixture* fa, const b2Fixture* fb, Vec2& point, Vec2& normal) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    b2Manifold m;
    bool swapped = false;
    // Box2D collides a polygon with a circle in that order only, so a circle against a polygon is
    // passed the other way round and remembered in swapped.
    const bool ca = sa->GetType() == b2Shape::e_circle, cb = sb->GetType() == b2Shape::e_circle;
    if (ca && cb) {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa, static_cast<const b2CircleShape*>(sb), xb);
    } else if (!ca && cb) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                  static_cast<const b2CircleShape*>(sb), xb);
    } else if (ca && !cb) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sb), xb,
                                  static_cast<const b2CircleShape*>(sa), xa);
        swapped = true;
    } else {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa, static_cast<const b2PolygonShape*>(sb), xb);
    }
    if (m.pointCount == 0) return false;
    b2WorldManifold wm;
    if (swapped)
        wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
    else
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    // The world manifold's normal runs from its first shape to its second.
    const Vec2 n = from_b2(wm.normal);
    // With a on the left and b on the right, n is (1, 0) and is turned to (-1, 0), from b towards
    // a. When swapped, b was the first shape, so n already points that way.
    normal = swapped ? n : Vec2{-n.x, -n.y};
    point = from_b2(wm.points[0]);
    return true;
}

}  // namespace

void Physics2D::Impl::collect_pairs() {
    found.clear();
    Candidates near;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Collider2DEntry& e = colliders[i];
        // A collider whose pose has not been finite since it was registered has no fixture yet.
        if (!e.collider || !e.fixture) continue;
        near.hits.clear();
        b2.QueryAABB(&near, e.fixture->GetAABB(0));
        for (b2Fixture* f : near.hits) {
            const int j = slot_of(f);
            if (j < 0 || static_cast<std::size_t>(j) == i) continue;
            const Collider2DEntry& o = colliders[static_cast<std::size_t>(j)];
            // Both colliders find each other in this loop; skipping the lower id leaves the pair
            // to the pass of the collider registered first.
            if (!o.collider || o.id < e.id) continue;  // each pair once, from its lower id
            if (&o.collider->game_object() == &e.collider->game_object()) continue;
            // Two colliders without a body both hold -1, which must not count as sharing one.
            if (e.body >= 0 && e.body == o.body) continue;
            const bool trigger = e.trigger || o.trigger;
            // Solid pairs need at least one side that can move, so resting scenery reports no
            // contacts with itself. Triggers are paired even when neither side has a body.
            if (!trigger && !moving(static_cast<int>(i)) && !moving(j)) continue;
            if (!b2TestOverlap(e.fixture->GetShape(), 0, f->GetShape(), 0, e.fixture->GetBody()->GetTransform(),
                               f->GetBody()->GetTransform()))
                continue;
            if (trigger) {
                found.push_back(make_contact_pair(static_cast<int>(i), e.id, j, o.id, true));
                continue;
            }
            Vec2 point, normal;
            if (!contact_of(e.fixture, f, point, normal)) {
                // Without a contact point, halfway between the two bodies' origins is reported,
                // with a zero normal.
                point = (from_b2(e.fixture->GetBody()->GetPosition()) + from_b2(f->GetBody()->GetPosition())) * 0.5f;
                normal = {};
            }
            auto velocity = [this](const Collider2DEntry& c) {
                return c.body >= 0 ? bodies[static_cast<std::size_t>(c.body)].pre_velocity : Vec2{};
            };
            // The speed of o as seen from e: if e moves right at 3 and o rests, this is (-3, 0).
            // It matches side 0 in deliver(), which flips the sign for side 1.
            const Vec2 rv = velocity(o) - velocity(e);
            found.push_back(make_contact_pair(static_cast<int>(i), e.id, j, o.id, false, {point.x, point.y, 0},
                                      {normal.x, normal.y, 0}, {rv.x, rv.y, 0}));
        }
    }
    diffed.clear();
    diff_pairs(pairs, found, diffed, scratch);
    // The new list becomes the one to compare with next time, and the old one's storage is reused
    // as found.
    pairs.swap(found);
    for (const auto& d : diffed) queue(d.kind, d.pair);
}

// --------------------------------------------------------------- callbacks

bool Physics2D::Impl::live(int slot, std::uint32_t id) const { return slot_holds(colliders, slot, id); }

void Physics2D::Impl::queue(PairEvent kind, const ContactPair& p) {
    Physics2DEvent ev;
    if (make_pair_event(kind, p, colliders, bodies, ev)) events.events.push_back(ev);
}

// Each pair dropped is queued as an exit, so both sides hear of it although the collider is going
// away.
void Physics2D::Impl::end_pairs_of(int slot) {
    drop_pairs_of(pairs, colliders[static_cast<std::size_t>(slot)].id,
                  [this](const ContactPair& p) { queue(PairEvent::Exit, p); });
}

void Physics2D::Impl::deliver(const Physics2DEvent& ev) {
    for (int side = 0; side < 2; ++side) {
        const int other = 1 - side;
        // Checked again for each side, because callbacks on the first may have removed a collider.
        // Exits go through regardless, as a removed collider is a usual cause of them.
        if (ev.kind != PairEvent::Exit && (!live(ev.pair.a, ev.pair.id_a) || !live(ev.pair.b, ev.pair.id_b))) return;
        Collider2D& self = *ev.collider[side];
        Collider2D& them = *ev.collider[other];
        // Both the collider's object and its body's object hear the event, or just one call if
        // they are the same object.
        GameObject* targets[2] = {&self.game_object(), ev.body_object[side]};
        if (targets[1] == targets[0]) targets[1] = nullptr;
        Collision2D hit;
        if (ev.kind == PairEvent::Contact) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            hit.collider = &them;
            hit.game_object = &them.game_object();
            hit.rigid_body = ev.body[other];
            hit.point = {ev.pair.point.x, ev.pair.point.y};
            hit.normal = Vec2{ev.pair.normal.x, ev.pair.normal.y} * sign;
            hit.relative_velocity = Vec2{ev.pair.relative_velocity.x, ev.pair.relative_velocity.y} * sign;
            hit.relative_speed = hit.relative_velocity.length();
        }
        for (GameObject* g : targets) {
            if (!g || g->is_destroyed() || !g->active_in_hierarchy()) continue;
            // Goes by index and reads the size anew each time, since a callback may add components
            // and upset an iterator.
            for (std::size_t i = 0; i < g->components().size(); ++i) {
                Component* c = g->components()[i].get();
                if (c->is_destroyed()) continue;
                auto* r = dynamic_cast<Contact2DReceiver*>(c);
                if (!r) continue;
                switch (ev.kind) {
                    case PairEvent::Enter: r->on_trigger_enter_2d(them); break;
                    case PairEvent::Stay: r->on_trigger_stay_2d(them); break;
                    case PairEvent::Exit: r->on_trigger_exit_2d(them); break;
                    case PairEvent::Contact: r->on_collision_enter_2d(hit); break;
                }
                // A callback may destroy or switch off its own object; the components after it
                // then hear nothing.
                if (g->is_destroyed() || !g->active_in_hierarchy()) break;
            }
        }
    }
}

void Physics2D::Impl::flush() {
    events.flush(busy > 0, [this](const Physics2DEvent& ev) { deliver(ev); });
}

// ----------------------------------------------------------------- queries

std::vector<Collider2D*> Physics2D::overlap_point_all(Vec2 point, std::uint32_t layer_mask) {
    // The broadphase takes a box, so the point is widened by 0.0001 each way, and TestPoint then
    // decides on the real shape. Triggers are included, and shapes are where the last sync or step
    // left them.
    Candidates near;
    b2AABB box;
    box.lowerBound = to_b2(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = to_b2(point + Vec2{1e-4f, 1e-4f});
    impl_->b2.QueryAABB(&near, box);
    struct Found {
        Collider2D* c;
        float z;
        std::uint32_t id;
    };
    std::vector<Found> hits;
    for (b2Fixture* f : near.hits) {
        if (!f->TestPoint(to_b2(point))) continue;
        const int slot = slot_of(f);
        if (slot < 0) continue;
        const Collider2DEntry& e = impl_->colliders[static_cast<std::size_t>(slot)];
        if (!e.collider) continue;
        const int layer = e.collider->game_object().layer();
        // The range check comes first because shifting by a negative number or by 32 and more is
        // undefined. Layer 3, for example, needs the mask's bit of value 8.
        if (layer < 0 || layer > 31 || !(layer_mask & (1u << layer))) continue;
        hits.push_back({e.collider, world_pose(e.collider->transform()).position.z, e.id});
    }
    // The lowest z comes first; at equal z the collider registered last wins, so of ids 4 and 9 it
    // is 9.
    std::sort(hits.begin(), hits.end(), [](const Found& a, const Found& b) { return a.z != b.z ? a.z < b.z : a.id > b.id; });
    std::vector<Collider2D*> out;
    for (const auto& h : hits) out.push_back(h.c);
    return out;
}

// The front of the sorted list: lowest z, then latest registered. Null when nothing is hit.
Collider2D* Physics2D::overlap_point(Vec2 point, std::uint32_t layer_mask) {
    auto all = overlap_point_all(point, layer_mask);
    return all.empty() ? nullptr : all.front();
}

namespace physics2d {

Collider2D* overlap_point(World& world, Vec2 point, std::uint32_t layer_mask) {
    return world.system<Physics2D>().overlap_point(point, layer_mask);
}

std::vector<Collider2D*> overlap_point_all(World& world, Vec2 point, std::uint32_t layer_mask) {
    return world.system<Physics2D>().overlap_point_all(point, layer_mask);
}

}  // namespace physics2d

}  // namespace engine
