#pragma once
// The UI pointer: a finger or mouse on the screen, in screen pixels (origin
// lower-left, y up).
//
// Hit testing runs front to back: canvases by sorting order, then each
// canvas's tree in reverse drawing order (children over their parent, later
// siblings over earlier ones). The first graphic that is active, enabled, a
// raycast target, under the point, inside its masks and not in a fade group
// that lets the pointer through is the hit; nothing below it is considered. The press goes
// to the nearest enabled button, slider or input field on the hit graphic's
// object or above it, which acts only if it is interactable; a graphic with
// no such target above it simply absorbs the press.
//
// A click is a down and an up over the same target. Dragging a slider moves
// it at once; dragging a scroll view through a button on it scrolls after
// the pointer has moved kDragThreshold pixels, and the button's click is
// then lost.
#include "engine/core/math.hpp"

namespace engine {

class World;
class Graphic;
class PointerTarget;

namespace ui {

constexpr float kDragThreshold = 10;

// The topmost graphic that catches the pointer at `screen`, if any.
[[nodiscard]] Graphic* hit_test(World& world, Vec2 screen);
// The target a press at `screen` goes to (interactable or not), if any.
[[nodiscard]] PointerTarget* press_target(World& world, Vec2 screen);

// What keeps a finger off `target`: the topmost graphic at the centre of the
// target's rectangle when a press there would go to something else (a popup,
// an overlay, another button above it). nullptr when a press there reaches
// the target, and when the target has no screen rectangle or nothing catches
// the pointer there (no graphic to cover it).
[[nodiscard]] Graphic* covering(World& world, const PointerTarget& target);

// Whether an interactable target took the press (or a drag was armed).
bool pointer_down(World& world, Vec2 screen);
// Whether something was dragged.
bool pointer_move(World& world, Vec2 screen);
// Whether the release completed a click.
bool pointer_up(World& world, Vec2 screen);
// Down and up at the same point; whether it clicked something.
bool click(World& world, Vec2 screen);
// The mouse wheel at `screen` (notches as PointerTarget::handle_scroll has
// them), for the nearest target that takes it above the graphic there;
// whether one did.
bool scroll_wheel(World& world, Vec2 screen, Vec2 notches);

}  // namespace ui

}  // namespace engine
