#pragma once
// The size an element would like, in canvas units, for layout groups that
// control their children's size and for content-size fitters: a layout
// group's preferred size, else a text's (its widest line by its lines, as
// the UI's text measure gives it), else its own size (its size_delta).
//
// Texts are measured by the frontend's font when a frontend has installed
// it (set_text_measure); headless, an estimate of the default font's
// metrics stands in, so layouts come out close to what a window shows.
#include <functional>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

class World;
class GameObject;
class Text;

namespace ui {

// The box a text takes at a font size, both in the same units.
using TextMeasure = std::function<Vec2(std::string_view text, float font_size)>;

void set_text_measure(World& world, TextMeasure measure);
[[nodiscard]] Vec2 measure_text(const World& world, std::string_view text, float font_size);
// The headless estimate: 0.56 em per character of the longest line, 1.17 em per line.
[[nodiscard]] Vec2 estimate_text_size(std::string_view text, float font_size);

[[nodiscard]] Vec2 preferred_size(const GameObject& obj);

}  // namespace ui

}  // namespace engine
