#pragma once
// A canvas: the root of a UI tree. Its rectangle is the whole screen; layout
// values below it are in canvas units, which it scales to screen pixels so a
// layout made for the reference resolution fits any window.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Selectable;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour {
public:
    // The game's layouts are made for a landscape 1920 x 1080 screen.
    Vec2 reference_resolution{1920, 1080};
    CanvasScaleMode scale_mode = CanvasScaleMode::ScaleWithScreenSize;
    // 0 scales with the screen's width, 1 with its height, in between a blend
    // (in log space, so halving one side and doubling the other cancel out).
    float match = 0;
    // Canvases with a higher order are drawn over (and hit before) lower ones.
    int sorting_order = 0;
    // Canvas units per pixel under ConstantPixelSize.
    float constant_scale = 1;
    // The arrow keys move the keyboard focus between this canvas's widgets
    // (engine/ui/navigation.hpp). Off for the gameplay HUD, whose arrows steer.
    bool navigation = false;
    // The frame drawn around the widget with the keyboard focus.
    Color focus_color{1, 0.82f, 0.25f, 1};
    // With navigation on, the widget that has the focus when the canvas
    // starts and nothing else has it (a menu's play button).
    Ref<Selectable> first_selected;

    // Makes the UI system, so the UI's keys are read from the first frame.
    void awake() override;
    void start() override;

    // The screen this canvas covers: the frontend's window, or the reference
    // resolution when there is none (headless).
    [[nodiscard]] Vec2 screen_size() const;
    // Screen pixels per canvas unit.
    [[nodiscard]] float scale_factor() const;
    // The whole screen, in pixels.
    [[nodiscard]] Rect screen_rect() const;
    // The screen's size in canvas units.
    [[nodiscard]] Vec2 size() const;

    static void reflect(TypeBuilder<Canvas>& t);
};

namespace ui {

// The canvas an object's layout hangs from: the outermost canvas on it or its
// ancestors (a canvas inside a canvas is laid out like any other element).
[[nodiscard]] Canvas* root_canvas(const GameObject& obj);
// Root canvases that are active and enabled, frontmost first: higher sorting
// order first; of equal orders, the later one in the hierarchy is in front.
[[nodiscard]] std::vector<Canvas*> canvases_front_to_back(const World& world);

}  // namespace ui

}  // namespace engine
