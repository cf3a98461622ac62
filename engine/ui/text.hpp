#pragma once
// A UI text: the string a label shows, with its size, colour and alignment.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T>
class TypeBuilder;

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour {
public:
    std::string text;
    float font_size = 32;
    Color color = Color::white();
    TextAlign alignment = TextAlign::MiddleCenter;

    static void reflect(TypeBuilder<Text>& t);
};

}  // namespace engine
