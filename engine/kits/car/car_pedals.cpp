/*
 * Each kind of pedal keeps a static list of its enabled pedals, filled by on_enable and emptied by
 * on_disable, so a query scans a short list instead of the world. The lists hold plain pointers
 * and are shared by all worlds, which is why any_down checks each pedal's world and on_disable has
 * to run before a pedal is freed.
 */
#include "engine/kits/car/car_pedals.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

std::vector<CarPedal*> GasPedal::live_;
std::vector<CarPedal*> BrakePedal::live_;

bool CarPedal::is_down() const {
    if (pressed) return true;
    // The name is tested first, so a pedal without a button depends on `pressed` alone.
    return !button_name.empty() && world().input().button(button_name);
}

bool CarPedal::any_down(const std::vector<CarPedal*>& pedals, const World& world) {
    for (const CarPedal* p : pedals) {
        // A pedal destroyed this frame still sits in the list until its
        // disable moment at the end of the frame.
        if (p->is_destroyed() || &p->world() != &world) continue;
        if (p->is_down()) return true;
    }
    return false;
}

void CarPedal::add(std::vector<CarPedal*>& pedals, CarPedal* p) {
    // A repeated enable leaves a single entry.
    if (std::find(pedals.begin(), pedals.end(), p) == pedals.end()) pedals.push_back(p);
}

void CarPedal::remove(std::vector<CarPedal*>& pedals, CarPedal* p) {
    pedals.erase(std::remove(pedals.begin(), pedals.end(), p), pedals.end());
}

void CarPedal::reflect(TypeBuilder<CarPedal>& t) {
    t.field("pressed", &CarPedal::pressed);
    t.field("button_name", &CarPedal::button_name);
}

void GasPedal::on_enable() { add(live_, this); }
void GasPedal::on_disable() { remove(live_, this); }
bool GasPedal::any_down(const World& world) { return CarPedal::any_down(live_, world); }

void BrakePedal::on_enable() { add(live_, this); }
void BrakePedal::on_disable() { remove(live_, this); }
bool BrakePedal::any_down(const World& world) { return CarPedal::any_down(live_, world); }

}  // namespace engine
