/*
 * Registers the image's own fields under their data names, then passes the builder on to
 * reflect_graphic.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void RawImage::reflect(TypeBuilder<RawImage>& t) {
    t.field("texture", &RawImage::texture);
    t.field("texture_name", &RawImage::texture_name);
    t.field("uv_rect", &RawImage::uv_rect);
    reflect_graphic(t);
}

}  // namespace engine
