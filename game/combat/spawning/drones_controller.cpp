/*
 * Keeps drones around the player, with one index serving as template entry, slot child and death
 * id. start() begins a wait after which the slots are filled; between on_enable() and on_disable()
 * a DroneDeath event refills the slot it names. Both paths end in spawn_slot(), which appends the
 * new drone to dronesList.
 */
#include "game/combat/spawning/drones_controller.hpp"

#include "engine/core/world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/enemies/enemy_controller.hpp"

namespace game {

engine::Ref<DRONEScONTROLLER> DRONEScONTROLLER::DroneInstance;

void DRONEScONTROLLER::on_enable() {
    combat::activate_all(dronesList);
    Enemy_Controller::DroneDeath.add(this, &DRONEScONTROLLER::Respawn);
}

// Names the same object and method as the add in on_enable(), so a controller that is switched off
// replaces no drone.
void DRONEScONTROLLER::on_disable() { Enemy_Controller::DroneDeath.remove(this, &DRONEScONTROLLER::Respawn); }

void DRONEScONTROLLER::start() {
    DroneInstance = this;
    start_sequence(StartSpawn(), "StartSpawn");
}

engine::Sequence DRONEScONTROLLER::StartSpawn() {
    co_await engine::seconds(kFirstSpawnDelay);
    for (int i = 0; i < static_cast<int>(FlyingEnemies.size()); ++i) spawn_slot(i);
}

void DRONEScONTROLLER::Respawn(int id) {
    // Ids outside 0 to 2 are ignored; the opening spawn goes by the size of FlyingEnemies instead.
    if (id < 0 || id >= kSlots) return;
    spawn_slot(id);
}

void DRONEScONTROLLER::spawn_slot(int slot) {
    const TemplateRef* tmpl = check_.entry(FlyingEnemies, slot, "FlyingEnemies");
    // The first test covers a slot without a table entry, the second an entry with no template
    // set.
    if (!tmpl || !*tmpl) return;
    // The player's current body: the slots move with whichever form flies.
    engine::GameObject* player = engine::minimap::tracked_player(world());
    engine::Transform* slots = player ? player->transform().find("FlyingSpawn") : nullptr;
    if (!slots) {
        check_.report("FlyingSpawn", "is not a child of the tracked player");
        return;
    }
    engine::Transform* at = slots->child(slot);
    if (!at) {
        check_.report("FlyingSpawn", "has no child for slot " + std::to_string(slot));
        return;
    }
    // The drone turns to face the player by itself, whatever it starts with.
    if (engine::GameObject* drone = world().instantiate(*tmpl->get(), at->position(), at->rotation()))
        dronesList.emplace_back(drone);
}

void DRONEScONTROLLER::reflect(engine::TypeBuilder<DRONEScONTROLLER>& t) {
    t.field("FlyingEnemies", &DRONEScONTROLLER::FlyingEnemies);
    t.field("dronesList", &DRONEScONTROLLER::dronesList);
    t.op("Respawn", &DRONEScONTROLLER::Respawn);
    t.sequence("StartSpawn", &DRONEScONTROLLER::StartSpawn);
    t.static_ref("DroneInstance", &DRONEScONTROLLER::DroneInstance);
}

}  // namespace game
