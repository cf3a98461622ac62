#pragma once
// The car's rocket salvo: while its car is the enabled form, the director's
// car-missile button fires both launchers once.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/data/asset.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class WeaponLauncher;
}  // namespace engine

namespace game {

class CarPowers : public engine::Behaviour {
public:
    engine::Ref<engine::WeaponLauncher> weaponLauncher, weaponLauncher2;
    // Kept for the scenes that set them; the rockets come from the launchers.
    engine::AssetRef<engine::Template> rocketTemplate;
    std::vector<engine::Ref<engine::Transform>> rocketTransforms;

    void on_enable() override;
    void on_disable() override;

    void OnCarMissile();

    static void reflect(engine::TypeBuilder<CarPowers>& t);
};

}  // namespace game
