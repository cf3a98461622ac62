#pragma once
// A UI text: the string a label shows, with its size, colour and alignment.
#include <string>

#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

using TextAlign = Alignment;

class Text : public Graphic {
public:
    std::string text;
    float font_size = 32;
    TextAlign alignment = TextAlign::MiddleCenter;

    static void reflect(TypeBuilder<Text>& t);
};

}  // namespace engine
