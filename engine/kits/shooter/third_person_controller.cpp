#include "engine/kits/shooter/third_person_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shooter/hit_record.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {

// Without a capsule the object's origin counts as its feet; the ground ray
// starts this far above them.
constexpr float kFeetLift = 0.5f;

// How far below the ray's origin the capsule's lowest point lies, for an
// upright character (the same sizes the physics world builds it with).
float capsule_bottom(const CapsuleCollider& c, Vec3 s) {
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const int dir = std::clamp(c.direction, 0, 2);
    const float across = dir == 0 ? std::max(s.y, s.z) : dir == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
    const float r = std::fabs(c.radius) * across;
    if (dir != 1) return r;
    return std::max(std::fabs(c.height) * s.y * 0.5f, r);
}

// The most the motor adds to make up for ground friction, m/s.
constexpr float kMaxSlip = 0.5f;

// The heading on the ground plane: the forward with its pitch taken out.
Vec3 flat_forward(const Transform& t) {
    Vec3 f = t.forward();
    f.y = 0;
    if (f.sqr_length() < 1e-6f) f = t.up() * -1.0f;  // looking straight down: the top of the head points the way
    f.y = 0;
    if (f.sqr_length() < 1e-6f) return Vec3::forward();
    return f.normalized();
}

}  // namespace

RigidBody* ThirdPersonController::rigid_body() const { return body_.get(); }

bool ThirdPersonController::find_body() {
    if (!body_) body_ = get_component<RigidBody>();
    RigidBody* rb = body_.get();
    if (rb && !rb->is_kinematic) return true;
    if (!warned_)
        log_warning("ThirdPersonController on " + game_object().path() +
                    (rb ? " has a kinematic RigidBody; it does not move" : " has no RigidBody; it does not move"));
    warned_ = true;
    return false;
}

void ThirdPersonController::on_enable() {
    body_ = get_component<RigidBody>();
    capsule_ = get_component<CapsuleCollider>();
    shown_on_ = game_object().get_component_in_children<Animator>(true);
    jump_queued_ = false;
    press_taken_ = false;
    slip_ = 0;
    asked_speed_ = 0;
    if (RigidBody* rb = body_.get()) {
        // The motor turns the character; physics must not tip it over.
        rb->constraints |= kFreezeRotation;
        if (!rb->is_kinematic) rb->set_angular_velocity({});
    }
}

void ThirdPersonController::on_disable() {
    stop();
    speed = 0;
    jump_queued_ = false;
    show();
}

void ThirdPersonController::stop() {
    slip_ = 0;
    asked_speed_ = 0;
    RigidBody* rb = body_.get();
    if (!rb || rb->is_kinematic) return;
    rb->set_velocity({0, rb->velocity().y, 0});
}

bool ThirdPersonController::check_ground() {
    const Transform& tr = transform();
    Vec3 origin = tr.position() + Vec3{0, kFeetLift, 0};
    float reach = kFeetLift;
    if (const CapsuleCollider* c = capsule_.get(); c && c->enabled()) {
        origin = tr.transform_point(c->center);
        reach = capsule_bottom(*c, tr.lossy_scale());
    }
    RayHit hit;
    grounded = ray_cast_ignoring(world(), origin, Vec3{0, -1, 0}, reach + std::max(ground_check_distance, 0.0f),
                                 ground_mask, &game_object(), nullptr, hit);
    return grounded;
}

void ThirdPersonController::fixed_update() {
    const Input& in = world().input();
    // A press belongs to the first step of its frame; a frame without a
    // step hands it on to the next one (see update).
    bool jump = jump_queued_ || (in.button_down(jump_button) && !press_taken_);
    if (in.button_down(jump_button)) press_taken_ = true;
    jump_queued_ = false;

    if (!find_body()) return;
    RigidBody& rb = *body_;
    check_ground();
    if (!can_move) {
        stop();
        return;
    }
    const float dt = static_cast<float>(world().time().fixed_delta);
    Transform& tr = transform();
    const float turn = in.axis(look_axis) * turn_speed * dt;
    // About the world's vertical, so a tilted model stays tilted the same way.
    if (turn != 0) tr.set_rotation(Quat::euler(0, turn, 0) * tr.rotation());

    const Vec3 forward = flat_forward(tr);
    const Vec3 right{forward.z, 0, -forward.x};
    float ahead = in.axis(vertical_axis), side = in.axis(horizontal_axis);
    // A diagonal is no faster than straight ahead.
    const float deflection = std::sqrt(ahead * ahead + side * side);
    if (deflection > 1) ahead /= deflection, side /= deflection;
    const Vec3 now = rb.velocity();
    Vec3 v = (forward * ahead + right * side) * move_speed;
    const float want = v.length();
    // Friction with the ground takes a little off the velocity set here
    // during each step (about friction x g x step). The shortfall of the
    // last step, measured along the way it went, is added back, so the
    // character covers move_speed; capped, so walking into a wall does not
    // wind it up.
    if (grounded && want > 1e-3f && asked_speed_ > 1e-3f)
        slip_ = std::clamp(slip_ + asked_speed_ - dot(now, asked_way_), 0.0f, kMaxSlip);
    else
        slip_ = 0;
    if (want > 1e-3f) {
        asked_way_ = v / want;
        asked_speed_ = want;
        v = asked_way_ * (want + slip_);
    } else {
        asked_speed_ = 0;
    }
    v.y = now.y;
    if (jump && grounded) v.y = jump_speed;
    rb.set_velocity(v);
}

void ThirdPersonController::update() {
    const Input& in = world().input();
    if (in.button_down(jump_button) && !press_taken_) jump_queued_ = true;
    press_taken_ = false;
    if (RigidBody* rb = body_.get()) {
        const Vec3 v = rb->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    }
    show();
}

void ThirdPersonController::show() {
    Animator* a = animator ? animator.get() : shown_on_.get();
    if (!a) return;
    // Only the parameters the state machine has, of the right kind: a
    // controller without them is not an error.
    if (a->has_param("Speed") && a->param("Speed").kind() == Value::Kind::Float) a->set_float("Speed", speed);
    if (a->has_param("Grounded") && a->param("Grounded").kind() == Value::Kind::Bool)
        a->set_bool("Grounded", grounded);
}

void ThirdPersonController::reflect(TypeBuilder<ThirdPersonController>& t) {
    t.field("move_speed", &ThirdPersonController::move_speed);
    t.field("turn_speed", &ThirdPersonController::turn_speed);
    t.field("jump_speed", &ThirdPersonController::jump_speed);
    t.field("horizontal_axis", &ThirdPersonController::horizontal_axis);
    t.field("vertical_axis", &ThirdPersonController::vertical_axis);
    t.field("look_axis", &ThirdPersonController::look_axis);
    t.field("jump_button", &ThirdPersonController::jump_button);
    t.field("can_move", &ThirdPersonController::can_move);
    t.property<int>(
        "ground_mask", [](const ThirdPersonController& c) { return static_cast<int>(c.ground_mask); },
        [](ThirdPersonController& c, int m) { c.ground_mask = static_cast<std::uint32_t>(m); });
    t.field("ground_check_distance", &ThirdPersonController::ground_check_distance);
    t.field("animator", &ThirdPersonController::animator);
    t.field("speed", &ThirdPersonController::speed);
    t.field("grounded", &ThirdPersonController::grounded);
    t.op("check_ground", &ThirdPersonController::check_ground);
}

}  // namespace engine
