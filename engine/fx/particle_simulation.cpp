#include "engine/fx/particle_simulation.hpp"

#include <algorithm>

#include "engine/fx/particle_effect.hpp"

namespace engine {

ParticleSimulation::ParticleSimulation(World& world) : world_(world), random_(world.random().next_u64()) {}

void ParticleSimulation::add(ParticleEffect& e) {
    if (std::find(effects_.begin(), effects_.end(), &e) == effects_.end()) effects_.push_back(&e);
}

void ParticleSimulation::remove(ParticleEffect& e) {
    effects_.erase(std::remove(effects_.begin(), effects_.end(), &e), effects_.end());
}

void ParticleSimulation::after_update() {
    const Time& t = world_.time();
    // An effect that finishes may disable or destroy objects (its stop
    // action), which changes the list: walk a copy through references.
    std::vector<Ref<ParticleEffect>> live(effects_.begin(), effects_.end());
    for (auto& r : live) {
        ParticleEffect* e = r.get();
        if (!e || !e->is_active_and_enabled()) continue;
        if (!e->is_alive() || e->is_paused()) continue;
        e->simulate(static_cast<float>(e->unscaled_time ? t.real_delta : t.delta));
    }
}

void ParticleSimulation::component_destroyed(Component& c) {
    if (auto* e = component_cast<ParticleEffect>(&c)) remove(*e);
}

}  // namespace engine
