/*
 * Enabling starts a linear tween that changes only the height, plus a removal timer; from height
 * 20 the drop is 120 in 3 seconds, 40 a second.
 */
#include "game/city/item_anim.hpp"

#include "engine/core/world.hpp"
#include "engine/kits/tween/tween.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void ItemAnim::on_enable() {
    engine::Vec3 to = transform().position();
    to.y = kDepth;
    engine::TweenOptions o;
    o.duration = kTime;
    o.ease = engine::TweenEase::Linear;
    engine::tween_move_to(game_object(), to, o);
    world().destroy(game_object(), kLife);
}

void ItemAnim::reflect(engine::TypeBuilder<ItemAnim>&) {}

}  // namespace game
