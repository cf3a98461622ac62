#pragma once
// A debugging aid: shows, as fields the console and the inspector can read,
// what game code reads from Input for one button and one axis this frame.
// Put it in a scene next to the overlay to see whether a control, the
// keyboard mapping or a console command reaches the name the game expects.
#include <string>

#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;

class TouchProbe : public Behaviour {
public:
    std::string button_name = "Fire1";
    std::string axis_name = "Horizontal";

    // Read every frame.
    bool held = false;
    float axis_value = 0;
    // Frames on which the button read as pressed / released.
    int presses = 0;
    int releases = 0;

    void update() override;
    static void reflect(TypeBuilder<TouchProbe>& t);
};

}  // namespace engine
