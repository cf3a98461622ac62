#pragma once
// A UI image showing a whole texture or a window of it: a sprite file, or a
// texture made at run time (a camera's view) that the frontend knows by name.
#include <string>

#include "engine/data/assets.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class RawImage : public Graphic {
public:
    AssetRef<Sprite> texture;
    // Used when `texture` is not set.
    std::string texture_name;
    // The window of the texture shown, in texture fractions.
    Rect uv_rect{0, 0, 1, 1};

    static void reflect(TypeBuilder<RawImage>& t);
};

}  // namespace engine
