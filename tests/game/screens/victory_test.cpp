// The star sequences that end a won level: the rating's stars one by one on
// real time (the game stands at time scale 0), then the player leaves the
// picture and the level-completed panel opens.
#include <gtest/gtest.h>

#include "game/screens/star_animation.hpp"
#include "game/screens/victory_script.hpp"
#include "screens_test_support.hpp"

namespace {

using namespace screenstest;

struct Victory : Screens {
    game::VictoryScript* script = nullptr;
    GameObject* cut = nullptr;
    GameObject* banner = nullptr;
    GameObject* stars[3] = {};
    GameObject* panel = nullptr;
    GameObject* robot = nullptr;
    GameObject* car = nullptr;

    Victory() {
        panel = &parked("LevelCompletePanel");
        robot = &shown("Robot");
        car = &parked("Car");
        director->missionCompleted = panel;
        director->_myrobot = robot;
        director->_mycar = car;
        cut = &parked("VictoryCutScene");
        script = cut->add_component<game::VictoryScript>();
        for (int i = 0; i < 3; ++i) {
            stars[i] = &parked("Star" + std::to_string(i + 1), &cut->transform());
            script->stars.emplace_back(stars[i]);
        }
        banner = &parked("Victory");
        script->victory = banner;
        script->duration = {1, 1, 1};
        w().set_time_scale(0);  // as the win leaves it
    }
    int stars_shown() const {
        int n = 0;
        for (auto* s : stars) n += s->active_self();
        return n;
    }
};

// Each rating shows its stars at 1 s steps and opens the panel one second
// after the last star's pause, all while the time scale is 0.
TEST(VictoryScript, TheRatingsStarsOneByOneThenThePanel) {
    const struct {
        int stars;
        double end;  // seconds after the cut scene shows
    } cases[] = {{1, 3}, {2, 4}, {3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        Victory v;
        v.director->bools = {c.stars == 1, c.stars == 2, c.stars == 3};
        const double t0 = v.w().time().real_now;
        v.cut->set_active(true);
        for (int k = 1; k <= c.stars; ++k) {
            v.run_real_until(t0 + k - 0.06);
            EXPECT_EQ(v.stars_shown(), k - 1) << "before star " << k;
            v.run_real_until(t0 + k + 0.06);
            EXPECT_EQ(v.stars_shown(), k) << "after star " << k;
        }
        v.run_real_until(t0 + c.end - 0.06);
        EXPECT_FALSE(v.panel->active_self());
        v.run_real_until(t0 + c.end + 0.06);
        EXPECT_TRUE(v.panel->active_self());
        EXPECT_TRUE(v.banner->active_self());
        EXPECT_FALSE(v.robot->active_self());
        EXPECT_EQ(v.log_count("PlayerDeactivated "), 1);
        EXPECT_DOUBLE_EQ(v.w().time().now, 0.0) << "game time stood still";
    }
}

// Whichever form is on screen leaves it: the car when it is active, else the
// robot (the other is left as it was, here active to show it).
TEST(VictoryScript, TheFormOnScreenIsHidden) {
    for (bool in_car : {false, true}) {
        SCOPED_TRACE(in_car ? "car" : "robot");
        Victory v;
        v.robot->set_active(true);
        v.car->set_active(in_car);
        v.script->DeactivatePlayer();
        EXPECT_FALSE(v.car->active_self());
        EXPECT_EQ(v.robot->active_self(), in_car);
        EXPECT_TRUE(v.panel->active_self());
    }
}

// With no star flag set nothing starts: no star, no panel.
TEST(VictoryScript, NoRatingShowsNoStars) {
    Victory v;
    v.director->bools = {false, false, false};
    v.cut->set_active(true);
    v.run_real(10);
    EXPECT_EQ(v.stars_shown(), 0);
    EXPECT_FALSE(v.panel->active_self());
}

struct StarAnim : Screens {
    game::staranimation* anim = nullptr;
    GameObject* host = nullptr;
    GameObject* picture = nullptr;
    GameObject* other = nullptr;
    GameObject* star[3] = {};
    GameObject* panel = nullptr;
    AudioSource* ad = nullptr;

    explicit StarAnim(bool picture_variant) {
        panel = &parked("Panel");
        director->missionCompleted = panel;
        director->_myrobot = &shown("Robot");
        ad = sound("AD");
        host = &parked("Stars");
        anim = host->add_component<game::staranimation>();
        anim->tolvek_code = picture_variant;
        anim->tan_sound = clip("Tan", 10);
        anim->AD = ad;
        picture = &parked("LevelImage");
        other = &shown("Hud");
        anim->level_image = picture;
        anim->off_things = {other};
        for (int i = 0; i < 3; ++i) star[i] = &parked("S" + std::to_string(i + 1));
        anim->star1 = star[0];
        anim->star2 = star[1];
        anim->star3 = star[2];
        anim->duration = 0.5f;
        w().set_time_scale(0);
    }
};

// The plain variant starts after 0.5 s, the picture variant after 4.5 s with
// its sound and the other things hidden until the first star.
TEST(StarAnimation, BothVariantsOnRealTime) {
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "plain");
        StarAnim s(picture);
        s.host->set_active(true);
        const double first = picture ? 4.5 : 0.5;
        s.run_real(0.1);
        EXPECT_EQ(s.picture->active_self(), picture);
        EXPECT_EQ(s.other->active_self(), !picture);
        EXPECT_EQ(s.ad->is_playing(), picture);
        s.run_real(first - 0.2);
        EXPECT_FALSE(s.star[0]->active_self());
        s.run_real(0.2);
        EXPECT_TRUE(s.star[0]->active_self());
        EXPECT_FALSE(s.picture->active_self());
        EXPECT_TRUE(s.other->active_self());
        s.run_real(0.5);
        EXPECT_TRUE(s.star[1]->active_self());
        EXPECT_FALSE(s.star[2]->active_self());
        s.run_real(0.5);
        EXPECT_TRUE(s.star[2]->active_self());
        s.run_real(2.8);
        EXPECT_FALSE(s.panel->active_self());
        s.run_real(0.3);
        EXPECT_TRUE(s.panel->active_self());
        EXPECT_FALSE(s.director->_myrobot->active_self());
    }
}

}  // namespace
