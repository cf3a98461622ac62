#pragma once
// Registration of the weapon-launcher kit's types.
namespace engine {
// Registers WeaponLauncher, Rocket and RocketDamage (as "LauncherRocketDamage",
// since the game has a rocket-blast behaviour of that name); safe to call
// more than once.
void register_launcher_kit_types();
}  // namespace engine
