// 2D contacts: colliders moved and turned by their transforms (a prize wheel,
// tiles slid on a grid) entering and leaving each other, receivers found
// through Contact2DReceiver, point tests, and a kinematic body thrown as a
// dynamic one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/contact_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigid_body_2d.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace {

using namespace engine;
using phystest::run_frames;
using phystest::run_steps;

// Logs "<moment> <other's tag>".
class Sensor : public Behaviour, public Contact2DReceiver {
public:
    std::vector<std::string> heard;
    int stays = 0, ticks = 0;
    Collision2D last{};

    void fixed_update() override { ++ticks; }
    void on_trigger_enter_2d(Collider2D& c) override { heard.push_back("enter " + c.game_object().tag()); }
    void on_trigger_stay_2d(Collider2D&) override { ++stays; }
    void on_trigger_exit_2d(Collider2D& c) override { heard.push_back("exit " + c.game_object().tag()); }
    void on_collision_enter_2d(const Collision2D& c) override {
        last = c;
        heard.push_back("contact " + c.game_object->tag());
    }
};

// A behaviour without the 2D interface: hears nothing, breaks nothing.
class Bystander : public Behaviour {};

GameObject& make(World& w, const std::string& name, const std::string& tag, Vec3 at, Transform* parent = nullptr) {
    GameObject& g = w.create_object(name, parent);
    g.set_tag(tag);
    g.transform().set_local_position(at);
    return g;
}

BoxCollider2D& box2d(GameObject& g, Vec2 size, bool trigger, Vec2 offset = {}) {
    auto* c = g.add_component<BoxCollider2D>();
    c->size = size;
    c->offset = offset;
    c->is_trigger = trigger;
    return *c;
}

RigidBody2D& kinematic(GameObject& g) {
    auto* rb = g.add_component<RigidBody2D>();
    rb->body_type = BodyType2D::Kinematic;
    return *rb;
}

// A wheel turned by its transform; its spoke reaches up to the pointer at 90 degrees.
struct Wheel {
    World w;
    GameObject* wheel = nullptr;
    GameObject* spoke = nullptr;
    GameObject* pointer = nullptr;
    Sensor* pointer_ears = nullptr;
    Sensor* spoke_ears = nullptr;

    explicit Wheel(bool trigger) {
        register_physics_types();
        wheel = &make(w, "Wheel", "Untagged", {});
        spoke = &make(w, "Spoke", "3", {}, &wheel->transform());
        // Along the wheel's x, offset out from the hub.
        box2d(*spoke, {2, 0.2f}, trigger, {1.5f, 0});
        spoke_ears = spoke->add_component<Sensor>();
        spoke->add_component<Bystander>();
        pointer = &make(w, "Pointer", "Pointer", {0, 2.2f, 0});
        kinematic(*pointer);
        pointer->add_component<CircleCollider2D>()->radius = 0.1f;
        pointer_ears = pointer->add_component<Sensor>();
    }
    void turn_to(float deg) { wheel->transform().set_local_euler_angles({0, 0, deg}); }
};

TEST(Physics2DContacts, TriggerTurnedByItsTransformEntersAndLeaves) {
    Wheel s(true);
    run_steps(s.w, 2);
    EXPECT_TRUE(s.pointer_ears->heard.empty());

    s.turn_to(90);
    run_steps(s.w, 1);
    EXPECT_EQ(s.pointer_ears->heard, std::vector<std::string>{"enter 3"});
    EXPECT_EQ(s.spoke_ears->heard, std::vector<std::string>{"enter Pointer"});
    run_steps(s.w, 4);
    EXPECT_EQ(s.pointer_ears->stays, 5);

    // Frames shorter than a step: stays follow steps, not frames.
    run_frames(s.w, 30);
    EXPECT_EQ(s.pointer_ears->stays, s.pointer_ears->ticks - 2);

    s.turn_to(180);
    run_steps(s.w, 1);
    EXPECT_EQ(s.pointer_ears->heard.back(), "exit 3");
    EXPECT_EQ(s.spoke_ears->heard.back(), "exit Pointer");

    // Paused: a turn into the pointer reports nothing until time runs again.
    s.w.set_time_scale(0);
    s.turn_to(90);
    run_frames(s.w, 10);
    EXPECT_EQ(s.pointer_ears->heard.size(), 2u);
    s.w.set_time_scale(1);
    run_steps(s.w, 1);
    EXPECT_EQ(s.pointer_ears->heard.back(), "enter 3");
}

TEST(Physics2DContacts, KinematicPointerTouchesEachSegmentAsTheWheelTurns) {
    register_physics_types();
    World w;
    GameObject& wheel = make(w, "Wheel", "Untagged", {});
    for (int i = 0; i < 6; ++i) {
        GameObject& seg = make(w, "Segment", std::to_string(i + 1), {}, &wheel.transform());
        seg.transform().set_local_euler_angles({0, 0, 60.0f * static_cast<float>(i)});
        box2d(seg, {2, 0.3f}, false, {1.5f, 0});
    }
    GameObject& pointer = make(w, "Pointer", "Pointer", {0, 2.2f, 0});
    kinematic(pointer);
    pointer.add_component<CircleCollider2D>()->radius = 0.1f;
    auto* ears = pointer.add_component<Sensor>();

    // Segment i points up when the wheel is at 90 - 60 i degrees.
    std::vector<std::string> expected;
    for (int turn = 0; turn <= 360; turn += 10) {
        wheel.transform().set_local_euler_angles({0, 0, 90.0f - static_cast<float>(turn)});
        run_steps(w, 1);
        if (turn % 60 == 0) expected.push_back("contact " + std::to_string(turn / 60 % 6 + 1));
    }
    EXPECT_EQ(ears->heard, expected);
    EXPECT_EQ(ears->last.game_object->tag(), "1");
    EXPECT_EQ(ears->last.rigid_body, nullptr);
    EXPECT_NEAR(ears->last.point.y, 2.1f, 0.15f);
}

// Two tiles (0.8 across, a cell apart when neighbours) with connection
// points half a cell out from their centres, slid by their transforms.
struct Tiles {
    World w;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Sensor* a_point = nullptr;
    Sensor* b_point = nullptr;

    Tiles() {
        register_physics_types();
        a = &make(w, "TileA", "Tile", {0, 0, 0});
        b = &make(w, "TileB", "Tile", {3, 0, 0});
        for (GameObject* t : {a, b}) {
            kinematic(*t);
            box2d(*t, {0.8f, 0.8f}, false);
        }
        GameObject& pa = make(w, "connection_point_1", "connection_point", {0.5f, 0, 0}, &a->transform());
        GameObject& pb = make(w, "connection_point_1", "connection_point", {-0.5f, 0, 0}, &b->transform());
        pa.add_component<CircleCollider2D>()->radius = 0.05f;
        pb.add_component<CircleCollider2D>()->radius = 0.05f;
        pa.get_component<CircleCollider2D>()->is_trigger = true;
        pb.get_component<CircleCollider2D>()->is_trigger = true;
        a_point = pa.add_component<Sensor>();
        b_point = pb.add_component<Sensor>();
    }
};

TEST(Physics2DContacts, ConnectionPointsOfSlidTilesMeetAndPart) {
    Tiles t;
    run_steps(t.w, 2);
    EXPECT_EQ(t.a_point->game_object().get_component<CircleCollider2D>()->attached_rigid_body(),
              t.a->get_component<RigidBody2D>());
    EXPECT_TRUE(t.a_point->heard.empty());

    t.b->transform().set_position({1, 0, 0});  // one cell over: the points touch
    run_steps(t.w, 1);
    // The points meet each other; the tiles themselves do not touch.
    EXPECT_EQ(t.a_point->heard, std::vector<std::string>{"enter connection_point"});
    EXPECT_EQ(t.b_point->heard, std::vector<std::string>{"enter connection_point"});

    t.b->transform().set_position({1, 1, 0});
    run_steps(t.w, 1);
    EXPECT_EQ(t.a_point->heard.back(), "exit connection_point");

    // Back again, then the other tile's object goes inactive: an exit for
    // the side still active, nothing for the inactive one.
    t.b->transform().set_position({1, 0, 0});
    run_steps(t.w, 1);
    ASSERT_EQ(t.a_point->heard.back(), "enter connection_point");
    t.b->set_active(false);
    EXPECT_EQ(t.a_point->heard.back(), "exit connection_point");
    EXPECT_EQ(t.b_point->heard.size(), 3u);
}

TEST(Physics2DContacts, SolidTilesTouchingTheirFaceReportAContactWithTheirBodies) {
    Tiles t;
    run_steps(t.w, 1);
    auto* a_ears = t.a->add_component<Sensor>();
    t.b->transform().set_position({0.7f, 0, 0});
    run_steps(t.w, 1);
    // The tile's own receiver hears its box's contact and its point's trigger.
    ASSERT_FALSE(a_ears->heard.empty());
    EXPECT_EQ(std::count(a_ears->heard.begin(), a_ears->heard.end(), "contact Tile"), 1);
    EXPECT_EQ(a_ears->last.rigid_body, t.b->get_component<RigidBody2D>());
    EXPECT_NEAR(a_ears->last.normal.x, -1.0f, 1e-3f);  // from the other (to the right) towards this one
}

TEST(Physics2DQueries, PointTestFindsTheTopmostColliderFirst) {
    register_physics_types();
    World w;
    GameObject& board = make(w, "Board", "Board", {});
    GameObject& cell = make(w, "boardRect", "BoardCollider", {0, 0, 1}, &board.transform());
    box2d(cell, {0.9f, 0.9f}, true);
    GameObject& tile = make(w, "Tile", "Tile", {0, 0, 0});
    kinematic(tile);
    box2d(tile, {1, 1}, false);
    GameObject& far_cell = make(w, "boardRect", "BoardCollider", {1, 0, 1}, &board.transform());
    box2d(far_cell, {0.9f, 0.9f}, true);
    run_steps(w, 1);

    auto tags = [&w](Vec2 p) {
        std::vector<std::string> out;
        for (auto* c : physics2d::overlap_point_all(w, p)) out.push_back(c->game_object().tag());
        return out;
    };
    EXPECT_EQ(tags({0.1f, 0.1f}), (std::vector<std::string>{"Tile", "BoardCollider"}));
    EXPECT_EQ(physics2d::overlap_point(w, {1, 0})->game_object().transform().position().x, 1.0f);
    EXPECT_EQ(physics2d::overlap_point(w, {5, 5}), nullptr);

    // The tile slides over; the cell beneath is what the pointer finds now.
    tile.transform().set_position({1, 0, 0});
    run_steps(w, 1);
    EXPECT_EQ(tags({0, 0}), std::vector<std::string>{"BoardCollider"});
    EXPECT_EQ(tags({1, 0}), (std::vector<std::string>{"Tile", "BoardCollider"}));
    tile.set_layer(5);
    EXPECT_EQ(physics2d::overlap_point(w, {1, 0}, ~(1u << 5))->game_object().tag(), "BoardCollider");
}

TEST(Physics2DBodies, KinematicTileMadeDynamicIsThrownAndFalls) {
    register_physics_types();
    World w;
    GameObject& tile = make(w, "Tile", "Tile", {2, 0, 0});
    RigidBody2D& rb = kinematic(tile);
    rb.constraints = kFreeze2DAll;
    box2d(tile, {1, 1}, true);
    run_steps(w, 5);
    EXPECT_EQ(tile.transform().position(), (Vec3{2, 0, 0}));

    // As the puzzle throws a spare tile: dynamic, unconstrained, one push.
    rb.set_kinematic(false);
    rb.constraints = kFreeze2DNone;
    rb.add_force({-4, 6}, ForceMode2D::Impulse);
    rb.add_torque(360, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.velocity().x, -4.0f, 1e-3f);  // mass 1
    EXPECT_NEAR(rb.velocity().y, 6.0f, 1e-3f);
    EXPECT_GT(rb.angular_velocity(), 0.0f);
    run_steps(w, 25);
    EXPECT_NEAR(tile.transform().position().x, 2.0f - 4.0f * 0.5f, 0.05f);
    EXPECT_GT(tile.transform().position().y, 1.0f);
    EXPECT_GT(tile.transform().position().z, -1e-6f);
    EXPECT_NE(tile.transform().euler_angles().z, 0.0f);
    run_steps(w, 75);
    EXPECT_LT(tile.transform().position().y, -5.0f);

    // Its body removed, it stays where it is.
    w.destroy(rb);
    run_steps(w, 2);
    const Vec3 at = tile.transform().position();
    run_steps(w, 5);
    EXPECT_EQ(tile.transform().position(), at);
    EXPECT_EQ(tile.get_component<BoxCollider2D>()->attached_rigid_body(), nullptr);
}

TEST(Physics2DBodies, FreezeFlagsAndDragHoldInThePlane) {
    register_physics_types();
    World w;
    GameObject& g = make(w, "Crate", "Untagged", {0, 5, 0});
    auto* rb = g.add_component<RigidBody2D>();
    box2d(g, {1, 1}, false);
    rb->constraints = kFreeze2DPositionY | kFreeze2DRotation;
    rb->set_velocity({2, 3});
    rb->add_torque(50, ForceMode2D::Impulse);
    run_steps(w, 50);
    EXPECT_FLOAT_EQ(g.transform().position().y, 5.0f);
    EXPECT_NEAR(g.transform().position().x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(g.transform().euler_angles().z, 0.0f);

    rb->drag = 1;
    run_steps(w, 50);
    // v / (1 + dt x drag) each step: 2 x 1.02^-50 after a second.
    EXPECT_NEAR(rb->velocity().x, 2.0f * std::pow(1.02f, -50.0f), 0.02f);
}

TEST(Physics2DBodies, KinematicMovesArriveExactlyAndPushADynamicBody) {
    register_physics_types();
    World w;
    w.system<Physics2D>().set_gravity({0, 0});
    GameObject& slider = make(w, "Slider", "Untagged", {0, 0, 3});
    RigidBody2D& rb = kinematic(slider);
    box2d(slider, {1, 1}, false);
    GameObject& crate = make(w, "Crate", "Untagged", {1.6f, 0, 0});
    crate.add_component<RigidBody2D>();
    box2d(crate, {1, 1}, false);
    run_steps(w, 1);
    for (int i = 1; i <= 20; ++i) {
        rb.move_position({0.1f * static_cast<float>(i), 0});
        rb.move_rotation(0);
        if (i % 2) w.system<Physics2D>().sync_transforms();
        run_steps(w, 1);
        ASSERT_NEAR(slider.transform().position().x, 0.1f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_EQ(slider.transform().position().z, 3.0f);
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));  // still between moves
    EXPECT_GT(crate.transform().position().x, 2.5f);
}

}  // namespace
