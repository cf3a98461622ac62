#pragma once
// Registration of the UI component types.

namespace engine {

// Registers Canvas, RectLayout, GridLayout, Text, Image, RawImage, Button,
// Slider, FadeGroup, InputField, ScrollView, Toggle, ToggleGroup,
// BackButton, HorizontalLayoutGroup, VerticalLayoutGroup, ContentSizeFitter
// and RectMask once; the engine's base types
// are registered first. Safe to call any number of times, also from
// register_engine_types (after it has registered Behaviour).
void register_ui_types();

}  // namespace engine
