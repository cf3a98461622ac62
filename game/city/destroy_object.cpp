/*
 * Breaks a building in one pass: _update lets the saved hit count decide, and break_apart then
 * swaps the look, releases the debris, spawns the explosion, pays, and starts _deactiveThis for
 * the timed rubble. The _canthit flag, set by take_saved_hit, keeps later calls from breaking it
 * again.
 */
#include "game/city/destroy_object.hpp"

#include "engine/core/world.hpp"
#include "engine/fx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "game/city/coin_value.hpp"
#include "game/city/item_anim.hpp"
#include "game/city/prop_util.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

void _destroyObject::_update() {
    if (city::take_saved_hit(*this, _name, _yesHit, _canthit, total)) break_apart();
}

void _destroyObject::break_apart() {
    if (auto* collider = get_component<engine::Collider>()) collider->set_enabled(false);
    city::show_damaged(game_object());

    if (_otherObj) {
        _otherObj->set_active(true);
        if (auto* renderer = _otherObj->get_component<engine::MeshRenderer>()) renderer->set_enabled(true);
    }
    set_active(child, false);

    if (_explosion) {
        // The blast becomes a sibling of the building, not its child, and is then moved to the
        // building's position.
        engine::Transform* parent = transform().parent();
        if (engine::GameObject* blast = world().instantiate(*_explosion.get(), parent)) {
            blast->set_active(true);
            blast->transform().set_position(transform().position());
        }
    }

    // The debris was made active above, so enabling ItemAnim here starts its fall and its removal
    // timer.
    if (_otherObj)
        if (auto* fall = _otherObj->get_component<ItemAnim>()) fall->set_enabled(true);
    set_enabled(false);

    city::pay_points(kPoints, false);
    // The coins do not depend on pay_points: they are paid even when the score target is already
    // met.
    if (_coinVal) _coinVal->pay(kCoins);
    start_sequence(_deactiveThis(), "_deactiveThis");
    play(mycontroller::_buildBlasting);
}

engine::Sequence _destroyObject::_deactiveThis() {
    co_await engine::seconds(kRubbleIn);
    set_active(_concrete, true);
    co_await engine::seconds(kRubbleClear);
    // The reference is tested again after the wait, and child(0) is asked for only when a child
    // exists.
    if (_concrete && _concrete->transform().child_count() > 0)
        world().destroy(_concrete->transform().child(0)->game_object());
}

void _destroyObject::LevelCompleted() {
    world().set_time_scale(0);
    if (mycontroller* d = mycontroller::instance.get()) set_active(d->missionCompleted, true);
}

void _destroyObject::reflect(engine::TypeBuilder<_destroyObject>& t) {
    t.field("_yesHit", &_destroyObject::_yesHit);
    t.field("_canthit", &_destroyObject::_canthit);
    t.field("_name", &_destroyObject::_name);
    t.field("total", &_destroyObject::total);
    t.field("_otherObj", &_destroyObject::_otherObj);
    t.field("_concrete", &_destroyObject::_concrete);
    t.field("child", &_destroyObject::child);
    t.field("_explosion", &_destroyObject::_explosion);
    t.field("_coinVal", &_destroyObject::_coinVal);
    t.op("_update", &_destroyObject::_update);
    t.op("LevelCompleted", &_destroyObject::LevelCompleted);
    t.sequence("_deactiveThis", &_destroyObject::_deactiveThis);
}

}  // namespace game
