// The program's world: the first scene by build index or name, and the
// selection handed to the game's selection carrier.
#include "frontend/session.hpp"

#include <gtest/gtest.h>

#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

// Stands in for the game's selection carrier.
class LevelID : public engine::Behaviour {
public:
    // The starting values matter little; what counts is that the fields are reachable by the names
    // given in reflect(), since this class is local to the test and the frontend cannot name it in
    // code.
    int modeID = 0;
    int ID = 0;
    int carID = 0;
    static engine::Ref<LevelID> instance;
    void awake() override {
        // The first carrier to wake claims the static reference; later ones leave it alone.
        if (!instance) instance = this;
    }
    static void reflect(engine::TypeBuilder<LevelID>& t) {
        t.field("modeID", &LevelID::modeID);
        t.field("ID", &LevelID::ID);
        t.field("carID", &LevelID::carID);
        t.static_ref("instance", &LevelID::instance);
    }
};
engine::Ref<LevelID> LevelID::instance;

frontend::LaunchOptions fixture_options(std::string scene = {}) {
    frontend::LaunchOptions o;
    // The directory is a macro that must expand to a string literal, as it is joined to "/content"
    // at compile time.
    o.content = FRONTEND_FIXTURE_DIR "/content";
    o.scene = std::move(scene);
    o.screenshot = "unused.png";  // keeps the store in memory
    return o;
}

TEST(Session, OpensBuildIndexZeroWithoutAScene) {
    fixture::register_fixture_types();
    frontend::Session s(fixture_options());
    EXPECT_EQ(s.open_first_scene(), "");
    EXPECT_EQ(s.world().active_scene(), s.content().scene_at(0));
}

TEST(Session, AnUnknownSceneIsAnErrorNamingIt) {
    fixture::register_fixture_types();
    frontend::Session s(fixture_options("NoSuchScene"));
    std::string error = s.open_first_scene();
    EXPECT_NE(error.find("NoSuchScene"), std::string::npos) << error;
}

TEST(Session, TheSelectionGoesToTheCarrierWhenThereIsOne) {
    // Mode 3 and ID 7 are picked; the empty third value means no car was chosen.
    frontend::Selection pick{3, 7, std::nullopt};
    // Registration outlasts a single test, so this check runs only while the name is still
    // unknown.
    if (!engine::registry().find("LevelID")) {
        EXPECT_FALSE(frontend::apply_selection(pick)) << "no such type yet";
    }
    engine::register_engine_types();
    engine::registry().add<LevelID, engine::Behaviour>("LevelID");
    // Clears the static reference, so the type is known but has no instance to write to.
    LevelID::instance = nullptr;
    EXPECT_FALSE(frontend::apply_selection(pick)) << "no instance yet";

    engine::World w;
    auto* carrier = w.create_object("LevelID").add_component<LevelID>();
    // A value other than the default 0, so that overwriting the unpicked car would show.
    carrier->carID = 4;
    ASSERT_TRUE(frontend::apply_selection(pick));
    EXPECT_EQ(carrier->modeID, 3);
    EXPECT_EQ(carrier->ID, 7);
    EXPECT_EQ(carrier->carID, 4) << "what was not picked stays";
}

}  // namespace
