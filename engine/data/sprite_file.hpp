#pragma once
// A sprite's metadata: content/assets/sprites/NAME.json beside the image
// NAME.png, read when the sprite is first used.
//
//   {"border": [left, bottom, right, top]}
//
// `border`: the sprite's frame in image pixels, kept unstretched when an
// image is drawn nine-sliced and tiled (the corners stay, the edges and the
// middle stretch or repeat). Optional (no border); an unknown key or a
// negative border is an error. Whether the border fits the image cannot be
// told here (reading images is the frontend's), so the frontend shrinks
// borders that do not fit.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/assets.hpp"

namespace engine {

// Parses metadata text; `file` names it in errors.
bool parse_sprite_meta(const std::string& file, const std::string& text, SpriteBorder& border, std::string& error);

// The sprite of `image`, with the metadata of `meta` when that is not empty.
std::shared_ptr<const Sprite> load_sprite(const std::string& name, const std::filesystem::path& image,
                                          const std::filesystem::path& meta, std::string& error);

}  // namespace engine
