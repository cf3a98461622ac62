/*
 * Ties the two launchers to the director's static car-missile event for as long as this behaviour
 * is enabled.
 */
#include "game/director/car_powers.hpp"

#include "engine/kits/launcher/weapon_launcher.hpp"
#include "engine/reflect/registry.hpp"
#include "game/director/mycontroller.hpp"

namespace game {

void CarPowers::on_enable() { mycontroller::CarMissile.add(this, &CarPowers::OnCarMissile); }

// Must name the same object and method as the add, or the static event would go on calling a
// disabled car.
void CarPowers::on_disable() { mycontroller::CarMissile.remove(this, &CarPowers::OnCarMissile); }

void CarPowers::OnCarMissile() {
    // Each launcher is tested separately, so a car with one fitted still fires it.
    if (weaponLauncher) weaponLauncher->shoot();
    if (weaponLauncher2) weaponLauncher2->shoot();
}

void CarPowers::reflect(engine::TypeBuilder<CarPowers>& t) {
    t.field("weaponLauncher", &CarPowers::weaponLauncher);
    t.field("weaponLauncher2", &CarPowers::weaponLauncher2);
    t.field("rocketTemplate", &CarPowers::rocketTemplate);
    t.field("rocketTransforms", &CarPowers::rocketTransforms);
    t.op("OnCarMissile", &CarPowers::OnCarMissile);
}

}  // namespace game
