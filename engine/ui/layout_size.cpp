/*
 * Works out how large an element would like to be, falling through from layout group to text to
 * the plain layout's size. Text goes through measure_text, which calls the function stored in the
 * world's UiSystem when one is set and uses the estimate otherwise, so setting a measure changes
 * the sizes asked for from then on.
 */
#include "engine/ui/layout_size.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void set_text_measure(World& world, TextMeasure measure) { world.system<UiSystem>().text_measure = std::move(measure); }

// At size 10, "ab\ncde" has a longest line of 3 and 2 lines, giving 16.8 by 23.4. A trailing
// newline counts as one more line.
Vec2 estimate_text_size(std::string_view text, float font_size) {
    // DejaVu Sans, the default font: about 0.56 em per character of running
    // text, lines 1.17 em apart.
    int lines = 1, longest = 0, run = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            run = 0;
            continue;
        }
        // UTF-8 continuation bytes have the top bits 10, so a multi-byte character counts once, at
        // its lead byte.
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++run);  // count characters, not bytes
    }
    if (text.empty()) lines = 0;
    return {0.56f * font_size * static_cast<float>(longest), 1.17f * font_size * static_cast<float>(lines)};
}

Vec2 measure_text(const World& world, std::string_view text, float font_size) {
    const UiSystem* sys = world.find_system<UiSystem>();
    if (sys && sys->text_measure) return sys->text_measure(text, font_size);
    return estimate_text_size(text, font_size);
}

Vec2 preferred_size(const GameObject& obj) {
    for (const LayoutGroup* g : obj.get_components<LayoutGroup>())
        if (g->enabled()) return g->preferred_size();
    if (const Text* t = obj.get_component<Text>(); t && t->enabled())
        return measure_text(obj.world(), t->text, t->font_size);
    const RectLayout* l = obj.get_component<RectLayout>();
    return l ? l->size_delta : Vec2{};
}

}  // namespace engine::ui
