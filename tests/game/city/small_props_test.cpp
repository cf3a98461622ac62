// The lift-and-spin breaks of small objects, the robot's skin by the chosen
// robot, and the objects that hide or remove themselves after a while.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/particle_effect.hpp"
#include "engine/fx/skinned_mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/city/change_material.hpp"
#include "game/city/change_material_robot.hpp"
#include "game/city/changematerial_withhit.hpp"
#include "game/city/destroy_this.hpp"
#include "game/city/disable_this.hpp"
#include "tests/game/city/city_test_support.hpp"

namespace {

using namespace citytest;

// gtest builds a fresh fixture for each test, so a broken object never carries over. The members
// are initialised in the order they are declared, so `thing` has to stay ahead of the children
// that take its transform as their parent. A test hands these pieces to a script, runs one frame,
// calls yesGethit, and then uses the two helpers in the order they stand here.
struct SmallProps : City, ::testing::Test {
    // A breakable object: a body, two colliders on parts of it, an effect
    // waiting on a hidden child, and two parts that take the damaged look.
    GameObject& thing = w().create_object("Hydrant");
    RigidBody* body = thing.add_component<RigidBody>();
    BoxCollider* coll1 = w().create_object("Top", &thing.transform()).add_component<BoxCollider>();
    BoxCollider* coll2 = w().create_object("Base", &thing.transform()).add_component<BoxCollider>();
    GameObject& sparks = parked("Sparks", &thing.transform());
    ParticleEffect* effect = sparks.add_component<ParticleEffect>();
    std::vector<Ref<GameObject>> parts;

    SmallProps() {
        // A start away from the origin tells a rise by an amount from a move to a fixed height:
        // the lift is checked as 1 + 5 and x has to stay 2.
        thing.transform().set_position({2, 1, 0});
        for (const char* n : {"Cap", "Pipe"}) {
            GameObject& part = w().create_object(n, &thing.transform());
            give_look(part);
            parts.emplace_back(&part);
        }
    }
    // The tests call this straight after yesGethit with no frame between, so everything here has
    // to happen inside that call. A kinematic body is not moved by forces, which leaves the lift
    // to the script.
    void expect_broken_parts() {
        EXPECT_FALSE(body->use_gravity);
        EXPECT_TRUE(body->is_kinematic);
        EXPECT_FALSE(coll1->enabled());
        EXPECT_FALSE(coll2->enabled());
        for (auto& p : parts) EXPECT_TRUE(looks_damaged(*p)) << p->name();
        EXPECT_TRUE(sparks.active_self());
    }
    // Half-way: risen half of 10 and turning about z only.
    void expect_lifting_and_spinning(GameObject& g) {
        // At 10 units and 100 degrees a second, half a second gives 5 units and 50 degrees. The
        // tolerances allow about 0.025 s of lift and 0.03 s of spin.
        run_for(0.5);
        EXPECT_NEAR(g.transform().position().y, 1 + 5, 0.25);
        EXPECT_NEAR(g.transform().position().x, 2, 1e-4);
        const Vec3 e = g.transform().euler_angles();
        EXPECT_NEAR(e.z, 50, 3);
        EXPECT_NEAR(e.x, 0, 1e-2);
        EXPECT_NEAR(e.y, 0, 1e-2);
    }
};

TEST_F(SmallProps, AHitObjectTurnsDamagedRisesSpinningAndIsGoneASecondLater) {
    auto* lift = thing.add_component<game::changeMaterial>();
    lift->_coll1 = coll1;
    lift->_coll2 = coll2;
    lift->_objects = parts;
    lift->_particle = effect;
    w().step(kFrame);
    // The Ref turns false when the object is destroyed, so it can still be asked afterwards;
    // `thing` itself must not be touched by then.
    Ref<GameObject> obj(&thing);
    lift->yesGethit();
    expect_broken_parts();
    expect_lifting_and_spinning(thing);
    // The helper has already used 0.5 s, so the two checks fall at about 0.95 s and 1.05 s, on
    // either side of the one second.
    run_for(0.45);
    EXPECT_TRUE(obj);
    run_for(0.1);
    EXPECT_FALSE(obj);
}

TEST_F(SmallProps, APartLiftsItsWholeObjectAndSkipsWhatIsNotSet) {
    GameObject& handle = w().create_object("Handle", &thing.transform());
    auto* lift = handle.add_component<game::changematerialWithhit>();
    // The script sits on a child, and the root tells it which object to raise and remove. The
    // handle is only carried along, so its local y stays 0.
    lift->_root = &thing;
    lift->_coll1 = coll1;
    lift->_coll2 = coll2;
    lift->_objects = parts;
    lift->_particle = effect;
    w().step(kFrame);
    Ref<GameObject> obj(&thing);
    lift->yesGethit();
    expect_broken_parts();
    expect_lifting_and_spinning(thing);
    EXPECT_NEAR(handle.transform().local_position().y, 0, 1e-4) << "the part moved on its own";
    run_for(0.45);
    EXPECT_TRUE(obj);
    run_for(0.1);
    EXPECT_FALSE(obj);

    // Without a root: the colliders that are set and the effect still go.
    GameObject& lamp = w().create_object("Lamp");
    auto* lamp_coll = lamp.add_component<BoxCollider>();
    GameObject& glow = parked("Glow", &lamp.transform());
    // The root, the second collider and the parts list stay unset, and each has to be passed over
    // without keeping the rest from being done.
    auto* bare = lamp.add_component<game::changematerialWithhit>();
    bare->_coll1 = lamp_coll;
    bare->_particle = glow.add_component<ParticleEffect>();
    bare->yesGethit();
    EXPECT_FALSE(lamp_coll->enabled());
    EXPECT_TRUE(glow.active_self());
    // Twice the time in which a rooted object is gone, so a lift or removal of the script's own
    // object would have shown by now.
    run_for(2);
    EXPECT_TRUE(lamp.active_self());
    EXPECT_NEAR(lamp.transform().position().y, 0, 1e-4);
}

// ------------------------------------------------------------- robot skin

struct Skin {
    int robot;
    bool dressed;
    bool logs;
};

TEST(RobotSkin, TheChosenRobotsEntriesDressTheModelAndRobotsPastTheNinthKeepItsLook) {
    // The tables hold nine entries, so 0 and 8 are their ends while 9 and -1 lie just outside.
    // Robot 1 is the one row that expects the log line.
    const Skin skins[] = {{0, true, false}, {1, true, true}, {8, true, false}, {9, false, false}, {-1, false, false}};
    for (const Skin& s : skins) {
        SCOPED_TRACE("robot " + std::to_string(s.robot));
        City t;
        GameObject& c = t.parked("Carrier");
        auto* carrier = c.add_component<game::LevelID>();
        carrier->carID = s.robot;
        // The instance is shared by everything that reads it, so each row points it at its own
        // carrier before the robot wakes.
        game::LevelID::instance = carrier;
        GameObject& model = t.w().create_object("RobotModel");
        auto* smr = model.add_component<SkinnedMeshRenderer>();
        const std::vector<AssetRef<Material>> original = {material("Base0"), material("Base1")};
        smr->set_shared_materials(original);
        GameObject& g = t.parked("Robot");
        auto* skin = g.add_component<game::changeMaterialRobot>();
        skin->SMR = smr;
        for (int i = 0; i < 9; ++i) {
            skin->Mat1.push_back(material(("Body" + std::to_string(i)).c_str()));
            skin->Mat2.push_back(material(("Trim" + std::to_string(i)).c_str()));
        }
        // Activation is what makes the script read the chosen robot and dress the model, so the
        // renderer and both tables have to be filled in before this.
        g.set_active(true);
        EXPECT_EQ(skin->player_number, s.robot);
        if (s.dressed) {
            // Slot 0 takes from Mat1 and slot 1 from Mat2 at the same index: robot 8 gets Body8
            // and Trim8.
            EXPECT_EQ(smr->shared_material(0), skin->Mat1[static_cast<std::size_t>(s.robot)]);
            EXPECT_EQ(smr->shared_material(1), skin->Mat2[static_cast<std::size_t>(s.robot)]);
        } else {
            EXPECT_EQ(smr->shared_materials(), original);
        }
        EXPECT_EQ(t.log_count("Player texture 2 "), s.logs ? 1 : 0);
    }
}

TEST(RobotSkin, AShortTableIsSaidOnceAndItsSlotKeepsItsLook) {
    City t;
    GameObject& c = t.parked("Carrier");
    auto* carrier = c.add_component<game::LevelID>();
    carrier->carID = 5;
    game::LevelID::instance = carrier;
    auto* smr = t.w().create_object("RobotModel").add_component<SkinnedMeshRenderer>();
    const AssetRef<Material> base = material("Base0");
    smr->set_shared_materials({base, material("Base1")});
    GameObject& g = t.parked("Robot");
    auto* skin = g.add_component<game::changeMaterialRobot>();
    skin->SMR = smr;
    // Robot 5 needs index 5. Mat1 ends at index 1, but Mat2 is filled from 0 to 5 and just reaches
    // it, so one slot keeps its look while the other still changes.
    skin->Mat1 = {material("Body0"), material("Body1")};
    for (int i = 0; i < 6; ++i) skin->Mat2.push_back(material(("Trim" + std::to_string(i)).c_str()));
    g.set_active(true);
    // Off and on again makes a second activation, and the missing entry must still have been
    // reported only once across both.
    g.set_active(false);
    g.set_active(true);
    EXPECT_EQ(smr->shared_material(0), base);
    EXPECT_EQ(smr->shared_material(1), skin->Mat2[5]);
    EXPECT_EQ(t.log_count("changeMaterialRobot.Mat1 has no entry for robot 5"), 1);
}

// ------------------------------------------------------- timed self-removal

TEST(SelfRemoval, ANoticeHidesASecondAfterEachShowingAndAnEffectGoesAfterItsDelay) {
    City t;
    GameObject& notice = t.parked("Notice");
    notice.add_component<game::disableThis>();
    t.w().step(kFrame);
    t.run_for(5);
    EXPECT_FALSE(notice.active_self()) << "it was never shown";
    // The second round shows that the second is counted afresh from each showing; the checks fall
    // at about 0.95 s and 1.05 s.
    for (int showing = 0; showing < 2; ++showing) {
        notice.set_active(true);
        t.run_for(0.95);
        EXPECT_TRUE(notice.active_self());
        t.run_for(0.1);
        EXPECT_FALSE(notice.active_self());
    }

    GameObject& smoke = t.parked("Smoke");
    smoke.add_component<game::destroyThis>()->delay = 2.5f;
    Ref<GameObject> obj(&smoke);
    // Four seconds is longer than the 2.5 s delay, so the object lives only if the countdown waits
    // for activation. After that it is checked at about 2.45 s and 2.55 s.
    t.run_for(4);
    EXPECT_TRUE(obj) << "gone before it was enabled";
    smoke.set_active(true);
    t.run_for(2.45);
    EXPECT_TRUE(obj);
    t.run_for(0.1);
    EXPECT_FALSE(obj);
}

}  // namespace
