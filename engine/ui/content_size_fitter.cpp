/*
 * Registers the fit mode of each axis for reflection; both start out leaving the size alone.
 */
#include "engine/ui/content_size_fitter.hpp"

#include "engine/reflect/registry.hpp"

namespace engine {

void ContentSizeFitter::reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.field("horizontal_fit", &ContentSizeFitter::horizontal_fit);
    t.field("vertical_fit", &ContentSizeFitter::vertical_fit);
}

}  // namespace engine
