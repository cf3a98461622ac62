/*
 * Enters the UI components in the shared type registry, each with its C++ type, its base and the
 * name it is registered under.
 */
#include "engine/ui/ui_types.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/ui/back_button.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/fill_scale.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/panel_switch.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"

namespace engine {

void register_ui_types() {
    // Has to come first: the entries below name Behaviour and Component as their bases.
    register_core_types();
    auto& r = registry();
    r.add<Canvas, Behaviour>("Canvas");
    // The only entry based directly on Component; the others build on Behaviour.
    r.add<RectLayout, Component>("RectLayout");
    r.add<GridLayout, Behaviour>("GridLayout");
    // The base given is a registered one, not always the direct C++ parent: Text derives from
    // Graphic, and Slider and Toggle from Selectable. Members of such a class in between are
    // listed by the concrete type's reflect, as Toggle does with `interactable`.
    r.add<Text, Behaviour>("Text");
    r.add<Image, Behaviour>("Image");
    r.add<RawImage, Behaviour>("RawImage");
    r.add<Button, Behaviour>("Button");
    r.add<Slider, Behaviour>("Slider");
    r.add<FadeGroup, Behaviour>("FadeGroup");
    r.add<FillScale, Behaviour>("FillScale");
    r.add<InputField, Behaviour>("InputField");
    r.add<ScrollView, Behaviour>("ScrollView");
    r.add<Toggle, Behaviour>("Toggle");
    r.add<ToggleGroup, Behaviour>("ToggleGroup");
    r.add<BackButton, Behaviour>("BackButton");
    r.add<PanelSwitch, Behaviour>("PanelSwitch");
    r.add<HorizontalLayoutGroup, Behaviour>("HorizontalLayoutGroup");
    r.add<VerticalLayoutGroup, Behaviour>("VerticalLayoutGroup");
    r.add<ContentSizeFitter, Behaviour>("ContentSizeFitter");
    r.add<RectMask, Behaviour>("RectMask");
}

}  // namespace engine
