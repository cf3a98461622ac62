#pragma once
// Sizes its element to its preferred size (engine/ui/layout_size.hpp) on the
// axes asked, about its pivot: a label's box that grows with its text, a
// scroll list's content that grows with its rows. An element that a layout
// group or a grid places takes the place given instead.
#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontal_fit = FitMode::Unconstrained;
    FitMode vertical_fit = FitMode::Unconstrained;

    static void reflect(TypeBuilder<ContentSizeFitter>& t);
};

}  // namespace engine
