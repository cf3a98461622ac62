// Transforms: Euler angles as the game reads them, looking at targets, the
// local/world split under a parent, and re-parenting.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"

namespace {

using namespace engine;

// Compares component by component with an absolute tolerance, so it does not treat 0 and 360
// degrees as equal; angles near the wrap need a comparison on the circle. The checks are
// non-fatal: a mismatch in x still lets y and z report.
void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << to_string(a) << " vs " << to_string(b);
    EXPECT_NEAR(a.y, b.y, tol) << to_string(a) << " vs " << to_string(b);
    EXPECT_NEAR(a.z, b.z, tol) << to_string(a) << " vs " << to_string(b);
}

// The range is half open: a full turn has to read as 0, so 360 itself fails here.
void expect_in_degree_range(Vec3 e) {
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f) << to_string(e);
        EXPECT_LT(v, 360.0f) << to_string(e);
    }
}

TEST(TransformEuler, WrittenAnglesReadBackWrappedIntoZeroTo360) {
    struct Case {
        Vec3 written;
        Vec3 read;
    };
    // The pitches all lie within 90 degrees of level once whole turns are removed (405 is 45, -45
    // is 315). Beyond that, another triple with the pitch inside the range describes the same
    // rotation, and plain wrapping of the written numbers would no longer be the one right answer.
    // The sweep in the next test covers such values by comparing rotations instead.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},     {{0, 450, 0}, {0, 90, 0}},     {{0, 0, -90}, {0, 0, 270}},
        {{-45, 0, 0}, {315, 0, 0}},     {{405, 0, 0}, {45, 0, 0}},     {{0, 360, 0}, {0, 0, 0}},
        {{0, -360, 0}, {0, 0, 0}},      {{0, 750, 0}, {0, 30, 0}},     {{10, -30, -370}, {10, 330, 350}},
        {{-10, 200, 100}, {350, 200, 100}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 180, 0}, {0, 180, 0}},
    };
    World w;
    for (const auto& c : cases) {
        SCOPED_TRACE(to_string(c.written));
        GameObject& g = w.create_object("G");
        g.transform().set_euler_angles(c.written);
        Vec3 e = g.transform().euler_angles();
        // Needed beside the circle comparison below, which would accept -90 where 270 is wanted.
        expect_in_degree_range(e);
        // 0 and 360 are the same angle: compare on the circle.
        for (auto [got, want] : {std::pair{e.x, c.read.x}, {e.y, c.read.y}, {e.z, c.read.z}})
            EXPECT_NEAR(signed_degrees(got - want), 0.0f, 2e-3f) << to_string(e);
        // The local form reads the same on a root object.
        expect_near(g.transform().local_euler_angles(), e, 2e-3f);
    }
}

// Sweeps all three angles over two full turns each way and judges the result as a rotation, not as
// numbers, because several triples can describe the same one. One object is reused throughout, so
// a write must replace the previous rotation completely.
TEST(TransformEuler, AnyWrittenValueReadsBackInRangeAsTheSameRotation) {
    World w;
    GameObject& g = w.create_object("G");
    int checked = 0;
    // The steps 37, 53 and 41 share no factor with 360, so the sweep keeps landing on new angles
    // instead of repeating the same few on each turn.
    for (float x = -720; x <= 720; x += 37)
        for (float y = -720; y <= 720; y += 53)
            for (float z = -720; z <= 720; z += 41) {
                const Vec3 written{x, y, z};
                g.transform().set_euler_angles(written);
                const Vec3 read = g.transform().euler_angles();
                expect_in_degree_range(read);
                // Writing the read value back must give the same rotation.
                EXPECT_LT(angle_between(Quat::euler(read), Quat::euler(written)), 0.05f)
                    << to_string(written) << " read as " << to_string(read);
                ++checked;
            }
    // Guards against a sweep that silently runs empty after its bounds or steps are edited. As
    // written there are 39 * 28 * 36 = 39312 combinations.
    EXPECT_GT(checked, 1000);
}

TEST(TransformLookAt, ForwardPointsAtTheTarget) {
    struct Case {
        const char* name;
        // An offset from the eye, not a world point: the test adds the eye's position before
        // calling look_at, and the offset's direction is then the expected forward.
        Vec3 target;
        Vec3 euler;  // what the rotation reads back as
    };
    // Positive pitch looks down, so a target 45 degrees up reads as 315 and one 45 degrees down
    // reads as 45. Yaw grows from +z towards +x, which puts the right at 90 and the left at 270.
    const Case cases[] = {
        {"right", {10, 0, 0}, {0, 90, 0}},   {"behind", {0, 0, -5}, {0, 180, 0}},
        {"left", {-3, 0, 0}, {0, 270, 0}},   {"ahead", {0, 0, 5}, {0, 0, 0}},
        {"up and ahead", {0, 5, 5}, {315, 0, 0}}, {"down and ahead", {0, -1, 1}, {45, 0, 0}},
    };
    World w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& g = w.create_object("Eye");
        // The eye stands away from the origin so that an implementation that used the target as a
        // direction, without subtracting its own position, would fail.
        g.transform().set_position({1, 1, 1});
        g.transform().look_at(c.target + Vec3{1, 1, 1});
        expect_near(g.transform().forward(), c.target.normalized());
        expect_near(g.transform().euler_angles(), c.euler, 0.01f);
        // Looking never rolls: the right axis stays level.
        EXPECT_NEAR(g.transform().right().y, 0.0f, 1e-4f);
    }
}

TEST(TransformLookAt, WorksUnderARotatedParentAndIgnoresOwnPosition) {
    World w;
    GameObject& parent = w.create_object("Turret");
    parent.transform().set_position({3, 0, 0});
    // The roll matters: with the parent tilted, look_at has to turn its world heading into a local
    // rotation, and storing the world one directly would point the gun elsewhere.
    parent.transform().set_euler_angles({0, 90, 30});
    GameObject& gun = w.create_object("Gun", &parent.transform());
    gun.transform().set_local_position({0, 1, 0});
    const Vec3 target{-4, 2, 7};
    gun.transform().look_at(target);
    // The direction is measured from the gun's world position, which the parent's turn and offset
    // have moved away from the local (0,1,0).
    expect_near(gun.transform().forward(), (target - gun.transform().position()).normalized());

    // A target at the gun's own position leaves a zero-length direction, which has no heading. The
    // call must then keep the rotation it had.
    const Quat before = gun.transform().rotation();
    gun.transform().look_at(gun.transform().position());
    EXPECT_LT(angle_between(gun.transform().rotation(), before), 1e-3f);
}

// Parent at (1,2,3), turned 90 degrees about y, scaled 2.
class TransformParented : public ::testing::Test {
protected:
    // The child gets no local values of its own, so it starts at the parent's pose: same position,
    // facing world +x, with a world scale of 2.
    void SetUp() override {
        parent = &w.create_object("Parent");
        parent->transform().set_position({1, 2, 3});
        parent->transform().set_euler_angles({0, 90, 0});
        parent->transform().set_local_scale({2, 2, 2});
        child = &w.create_object("Child", &parent->transform());
    }
    // The world creates the objects and the fixture never deletes them; the two pointers are good
    // for as long as w lives.
    World w;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

TEST_F(TransformParented, WorldValuesComeFromTheParentChain) {
    Transform& t = child->transform();
    // Local (1,0,0) is first scaled by the parent to (2,0,0), then turned 90 degrees about y to
    // (0,0,-2), then offset by (1,2,3), giving (1,2,1). The yaws add to 180 and the scales
    // multiply per axis, 2 * 3 = 6 on y.
    t.set_local_position({1, 0, 0});
    t.set_local_euler_angles({0, 90, 0});
    t.set_local_scale({1, 3, 1});
    expect_near(t.position(), {1, 2, 1});  // +x locally is -z in the world, twice as far
    expect_near(t.euler_angles(), {0, 180, 0}, 0.01f);
    expect_near(t.lossy_scale(), {2, 6, 2});
    expect_near(t.forward(), {0, 0, -1});

    // Moving the parent carries the child.
    parent->transform().translate({0, 10, 0}, Space::World);
    // World values must follow a later change higher up the chain; a position kept from the
    // earlier read would still say 2 on y.
    expect_near(t.position(), {1, 12, 1});
}

TEST_F(TransformParented, WritingWorldValuesSetsTheMatchingLocalOnes) {
    Transform& t = child->transform();
    // The target is 4 units along world +x from the parent, which is the parent's forward. Undoing
    // the turn gives (0,0,4) and undoing the scale of 2 gives the local (0,0,2).
    t.set_position({5, 2, 3});
    expect_near(t.local_position(), {0, 0, 2});
    expect_near(t.position(), {5, 2, 3});

    // A world yaw of 0 under a parent at 90 needs a local yaw of -90, which reads as 270.
    t.set_euler_angles({0, 0, 0});
    expect_near(t.local_euler_angles(), {0, 270, 0}, 0.01f);

    // Here the child is at (5,2,3) with no world turn and a scale of 2, so the point (1,-2,3) goes
    // to (7,-2,9) and has to come back.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, -2, 3}, Vec3{-7, 0.5f, 9}}) {
        SCOPED_TRACE(to_string(p));
        expect_near(t.inverse_transform_point(t.transform_point(p)), p);
        expect_near(t.inverse_transform_direction(t.transform_direction(p)), p);
    }
}

TEST_F(TransformParented, TranslateAndRotateInOwnOrWorldAxes) {
    struct Case {
        const char* name;
        Space space;
        Vec3 moved_to;    // after translate({0,0,1}) from the parent's position
        Vec3 turned_fwd;  // after rotate({90,0,0}) from the parent's heading
    };
    // The child has no local offset or turn: its own axes are the parent's
    // (forward = world +x). Translation is a direction, so scale does not apply.
    const Case cases[] = {
        {"self", Space::Self, {2, 2, 3}, {0, -1, 0}},   // pitched about its own right axis
        {"world", Space::World, {1, 2, 4}, {1, 0, 0}},  // turned about world x: forward is that axis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = child->transform();
        // Both cases share the child, so the pose left by the previous one is cleared first.
        t.set_local_position({0, 0, 0});
        t.set_local_rotation(Quat::identity());
        // Moves before it turns, since a Self translation follows the object's current axes. One
        // unit along its forward, world +x, takes (1,2,3) to (2,2,3).
        t.translate({0, 0, 1}, c.space);
        expect_near(t.position(), c.moved_to);
        t.rotate(Vec3{90, 0, 0}, c.space);
        expect_near(t.forward(), c.turned_fwd);
    }
}

TEST(TransformSetParent, KeepWorldOrKeepLocal) {
    struct Case {
        const char* name;
        bool to_parent;  // false: from the parent back to the root
        bool keep_world;
        Vec3 world;
        Vec3 local;
    };
    // Object at (5,0,0) turned 45 degrees; the parent at (1,1,1), turned 90, scaled 2.
    const Case cases[] = {
        {"under parent, keep world", true, true, {5, 0, 0}, {0.5f, -0.5f, 2}},
        {"under parent, keep local", true, false, {1, 1, -9}, {5, 0, 0}},
        {"to root, keep world", false, true, {1, 1, -9}, {1, 1, -9}},
        {"to root, keep local", false, false, {5, 0, 0}, {5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& p = w.create_object("P");
        p.transform().set_position({1, 1, 1});
        p.transform().set_euler_angles({0, 90, 0});
        p.transform().set_local_scale({2, 2, 2});
        GameObject& g = w.create_object("G");
        g.transform().set_position({5, 0, 0});
        g.transform().set_euler_angles({0, 45, 0});
        // The cases that go back to the root start under the parent with the local values kept, so
        // they begin at world (1,1,-9) while local_position is still (5,0,0).
        if (!c.to_parent) g.transform().set_parent(&p.transform(), false);
        // Taken after the preparation above and before the call under test, or the comparisons
        // below would measure the wrong move.
        const Quat world_rot = g.transform().rotation();
        const Vec3 world_scale = g.transform().lossy_scale();
        const Quat local_rot = g.transform().local_rotation();

        g.transform().set_parent(c.to_parent ? &p.transform() : nullptr, c.keep_world);
        EXPECT_EQ(g.transform().parent(), c.to_parent ? &p.transform() : nullptr);
        expect_near(g.transform().position(), c.world);
        expect_near(g.transform().local_position(), c.local);
        // Position alone does not prove the mode. Keeping the world pose must also rewrite local
        // turn and scale, for instance to a scale of 0.5 under the parent; keeping the local one
        // must leave both as they were.
        if (c.keep_world) {
            EXPECT_LT(angle_between(g.transform().rotation(), world_rot), 0.01f);
            expect_near(g.transform().lossy_scale(), world_scale);
        } else {
            EXPECT_LT(angle_between(g.transform().local_rotation(), local_rot), 0.01f);
            expect_near(g.transform().local_scale(), {1, 1, 1});
        }
        // The world's root list has to stay in step with the parent link in both directions, and
        // so does the path built from it.
        const auto& roots = w.roots();
        const bool is_root = std::find(roots.begin(), roots.end(), &g) != roots.end();
        EXPECT_EQ(is_root, !c.to_parent);
        EXPECT_EQ(g.path(), c.to_parent ? "/P/G" : "/G");
    }
}

TEST(TransformSetParent, RefusesToMakeACycle) {
    World w;
    GameObject& a = w.create_object("A");
    GameObject& b = w.create_object("B", &a.transform());
    // B already hangs under A, so this would close a loop and leave both without a root. The
    // request is dropped and the links stay as they were.
    a.transform().set_parent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    a.transform().set_parent(&a.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    // A refused call must not add or drop child entries on the way.
    EXPECT_EQ(a.transform().child_count(), 1);
}

}  // namespace
