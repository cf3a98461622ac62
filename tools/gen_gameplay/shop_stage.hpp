#pragma once
// The shops' stage: a set with a wall of light strips, lit by a key spot and
// coloured rim and fill lights, and a camera drawing it into a named texture
// that the panel shows; the turning stands that stand on it; and the guns
// the robot holds there, built from primitives.
#include <string>

#include "tools/gen_gameplay/assets.hpp"
#include "tools/gen_gameplay/model.hpp"
#include "tools/gen_gameplay/shop_data.hpp"

namespace gen::shop {

// The stage `name` under `panel` at `pos` (world), seen from `camera`
// (relative to it) through `texture`.
void stage(Node& panel, const std::string& name, V3 pos, V3 camera, V3 camera_euler, double fov,
           const std::string& texture, Assets& assets);
// A turning stand at `pos` (world) under `entry`: a lit disc with marks that
// show it turning; what stands on it goes below the node returned. It turns
// while its entry is out, and the entry resumes it when shown.
Node& turntable(Node& entry, V3 pos, double radius, Assets& assets);
// The gun's model along +z, its grip at the origin of `root`.
void gun_model(Node& root, const ShopGun& g, Assets& assets);

}  // namespace gen::shop
