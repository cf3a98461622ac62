#include "game/director/activenext_work.hpp"

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/button.hpp"

namespace game {

void activenextWork::_fire() {
    // The step may come while the game is paused behind the tutorial.
    world().set_time_scale(1);
    if (engine::Transform* parent = transform().parent()) parent->game_object().set_active(false);
    if (_obj) _obj->set_active(true);
    // A timed call still fires with this object hidden by its parent.
    invoke("_disbl", kShowTime);
}

void activenextWork::_disbl() {
    if (hand) hand->set_active(false);
    if (engine::Transform* parent = transform().parent()) parent->game_object().set_active(true);
    if (_obj) _obj->set_active(false);
    // Either kind of animation may draw attention to the button.
    for (auto* anim : game_object().get_components<engine::Animator>()) anim->set_enabled(false);
    for (auto* anim : game_object().get_components<engine::Animation>()) anim->set_enabled(false);
    if (auto* button = get_component<engine::Button>()) button->interactable = false;
}

void activenextWork::reflect(engine::TypeBuilder<activenextWork>& t) {
    t.field("_obj", &activenextWork::_obj);
    t.field("hand", &activenextWork::hand);
    t.op("_fire", &activenextWork::_fire);
    t.op("_disbl", &activenextWork::_disbl);
}

}  // namespace game
