#pragma once
// The keyboard on the UI: a focus on one widget, moved with the arrow keys,
// Return to press it and Escape to go back.
//
// The focus goes only to widgets a finger could press now: interactable,
// on a canvas that allows navigation (Canvas::navigation), and the press
// target at the middle of their rectangle (not covered by a popup, not
// clipped away by a mask), and to the rows of scroll lists, which scroll
// into view as they take it. An arrow moves it to the nearest such widget in
// that direction, nearness weighing distance against straightness: the
// widget whose offset `d` from the focus makes dot(dir, d) / |d|^2 largest.
// With no focus, any arrow focuses the first widget of the frontmost canvas
// that has one, in hierarchy order.
//
// Escape presses the back button (BackButton) of the frontmost panel: the
// first, front to back, whose button takes presses and is not covered.
//
// The keys come through the engine's input as the raw key buttons the
// frontend's mapping feeds ("key:up", "key:return", ...), read at the start
// of each frame, so scripts drive them headless the same way. While an input
// field is being edited the keys are its own.
#include "engine/core/math.hpp"

namespace engine {

class World;
class Selectable;
class Button;

enum class NavDirection { Up, Down, Left, Right };

namespace ui {

// The widget with the focus while it could take it, else nullptr.
[[nodiscard]] Selectable* selected(World& world);
[[nodiscard]] bool is_selected(const Selectable& s);
// Puts the focus on `s` (nullptr clears it).
void select(World& world, Selectable* s);
// Moves the focus; returns the widget that has it afterwards.
Selectable* navigate(World& world, NavDirection dir);
// Return: the focused widget's submit. Whether anything happened.
bool submit_selected(World& world);
// Escape: presses the frontmost back button; returns it, or nullptr.
Button* back(World& world);
// Whether nothing covers `s`: a press at the middle of its rectangle reaches it.
[[nodiscard]] bool reachable(World& world, const Selectable& s);

// Reads this frame's arrow, Return and Escape presses from the input.
void read_navigation_keys(World& world);

}  // namespace ui

}  // namespace engine
