/*
 * Calls the listed launchers on each frame while the shooting flag is up, after refreshing the
 * list in highway mode.
 */
#include "game/combat/weapons/robot_ballistics_script.hpp"

#include "engine/core/world.hpp"
#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void RobotBallisticsScript::update() {
    if (isHighwayMode && !player) player = world().find_with_tag("Player");
    // A list of exactly one launcher is kept; any other size is rebuilt each frame, so with two
    // launchers found the list is cleared and refilled on every update. Without a player the
    // cleared list stays empty and nothing fires.
    if (isHighwayMode && weaponControllers.size() != 1) {
        weaponControllers.clear();
        if (player)
            for (auto* l : player->get_components_in_children<engine::WeaponLauncher>())
                weaponControllers.emplace_back(l);
    }
    if (!isShooting) return;
    for (const auto& l : weaponControllers)
        if (l) l->launch_weapon();
}

void RobotBallisticsScript::SetShootingState(int state) { isShooting = state != 0; }

void RobotBallisticsScript::reflect(engine::TypeBuilder<RobotBallisticsScript>& t) {
    t.field("weaponControllers", &RobotBallisticsScript::weaponControllers);
    t.field("player", &RobotBallisticsScript::player);
    t.field("isHighwayMode", &RobotBallisticsScript::isHighwayMode);
    t.field("isShooting", &RobotBallisticsScript::isShooting);
    t.op("SetShootingState", &RobotBallisticsScript::SetShootingState);
}

}  // namespace game
