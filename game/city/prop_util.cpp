/*
 * Holds the hit gate, the payment and the break effects that destructible props call from their
 * own _update. The flags and the count belong to the caller and are changed through references, so
 * the gate keeps no state of its own. The saved variant wraps the same gate with a read and a
 * write of the settings store.
 */
#include "game/city/prop_util.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/kits/tween/tween.hpp"
#include "game/city/change_material_ofthis_object.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game::city {

// With total 2 and count 0, two hits return Counted and bring count to 2; the next call returns
// Breaks even without yes_hit, and later ones return Ignored.
Hit take_hit(bool& yes_hit, bool& cant_hit, int& count, int total) {
    if (yes_hit && count < total) {
        yes_hit = false;
        ++count;
        return Hit::Counted;
    }
    if (cant_hit || count < total) return Hit::Ignored;
    yes_hit = false;
    cant_hit = true;
    return Hit::Breaks;
}

// Only the count is stored, not cant_hit, so a prop whose saved count is already at total breaks
// on its first call after a restart.
bool take_saved_hit(const engine::Component& prop, const std::string& key, bool& yes_hit, bool& cant_hit, int total) {
    int count = steps::read_int(prop, key);
    switch (take_hit(yes_hit, cant_hit, count, total)) {
        case Hit::Counted: steps::write_int(prop, key, count); return false;
        case Hit::Ignored: return false;
        case Hit::Breaks: return true;
    }
    return false;
}

bool pay_points(int points, bool kill) {
    mycontroller* d = mycontroller::instance.get();
    if (!d) return false;
    const int k = steps::level();
    // The level must index scores: with three entries, levels 0 to 2 have a target, and level 3
    // takes the error path but still pays.
    if (k >= 0 && static_cast<std::size_t>(k) < d->scores.size()) {
        if (d->score == d->scores[static_cast<std::size_t>(k)]) return false;
    } else {
        // Said once per director, not once per prop.
        static engine::Ref<mycontroller> told;
        if (!(told == d)) {
            told = d;
            engine::log_error("mycontroller.scores has no entry for index " + std::to_string(k) +
                              "; props pay their points without a target");
        }
    }
    d->ScoreShow(points);
    d->score += points;
    if (kill) d->EnemyKilled(1);
    return true;
}

void show_damaged(engine::GameObject& obj) {
    if (auto* look = obj.get_component<changeMaterialOfthisObject>()) look->changeMat();
}

void lift_and_spin(engine::GameObject& obj) {
    engine::TweenOptions rise;
    rise.duration = kLiftTime;
    rise.ease = engine::TweenEase::Linear;
    engine::tween_move_to(obj, obj.transform().position() + engine::Vec3{0, kLiftHeight, 0}, rise);
    engine::TweenOptions spin;
    // Speed sets the pace here instead of a duration: 360 degrees at 100 a second make one turn in
    // 3.6 seconds.
    spin.speed = kSpinSpeed;
    spin.loop = engine::TweenLoop::Loop;
    engine::tween_rotate_by(obj, {0, 0, kSpinAmount}, spin);
}

bool is_named_by_object(std::string_view tag) { return tag == "buildings" || tag == "container" || tag == "box"; }

}  // namespace game::city
