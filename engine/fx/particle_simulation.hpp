#pragma once
// Steps every playing particle effect once a frame, after update and the
// timed calls (so an effect played in update emits that frame).
#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"

namespace engine {

class ParticleEffect;

class ParticleSimulation final : public System {
public:
    [[nodiscard]] std::string_view profile_name() const override { return "effects"; }
    // Takes one draw from the world's random source to seed its own, so
    // effects never change the game's sequence of draws after that.
    explicit ParticleSimulation(World& world);

    // Effects that are enabled on active objects.
    [[nodiscard]] const std::vector<ParticleEffect*>& effects() const { return effects_; }
    void add(ParticleEffect& e);
    void remove(ParticleEffect& e);
    // A seed for a new effect's own random source.
    std::uint64_t next_seed() { return random_.next_u64(); }

    void after_update() override;
    void component_destroyed(Component& c) override;

private:
    World& world_;
    Random random_;
    std::vector<ParticleEffect*> effects_;
};

}  // namespace engine
