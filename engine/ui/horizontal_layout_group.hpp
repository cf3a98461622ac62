#pragma once
// A row of the children of its object, left to right (engine/ui/layout_group.hpp).
#include "engine/reflect/registry.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    [[nodiscard]] LayoutAxis axis() const override { return LayoutAxis::Horizontal; }
    static void reflect(TypeBuilder<HorizontalLayoutGroup>& t) { reflect_layout_group(t); }
};

}  // namespace engine
