#pragma once
// Registration of the third-person shooter kit's types.
namespace engine {
// Registers CharacterHealth, Crosshair, ShooterProjectile, ShooterGun,
// ThirdPersonController and ThirdPersonCamera
// (after the engine's and the physics types); safe to call more than once.
void register_shooter_kit_types();
}  // namespace engine
