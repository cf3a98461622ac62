#pragma once
// A column of the children of its object, top to bottom (engine/ui/layout_group.hpp).
#include "engine/reflect/registry.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    [[nodiscard]] LayoutAxis axis() const override { return LayoutAxis::Vertical; }
    static void reflect(TypeBuilder<VerticalLayoutGroup>& t) { reflect_layout_group(t); }
};

}  // namespace engine
