/*
 * Lists three fields of a text under their data names, then calls reflect_graphic with the
 * builder.
 */
#include "engine/ui/text.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("font_size", &Text::font_size);
    t.field("alignment", &Text::alignment);
    reflect_graphic(t);
}

}  // namespace engine
