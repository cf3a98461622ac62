/*
 * Finds what lies under a screen point and carries a press, drag or release to it. A hit test
 * yields the front graphic, and the search then climbs from that graphic to the nearest target
 * wanting the event. pointer_down stores the pressed and dragged targets in the UiSystem,
 * pointer_move and pointer_up work from them, and release() clears them, so one pointer is
 * followed at a time. Calls are expected in the order down, moves, up; a move or up with no stored
 * target does nothing and returns false.
 */
#include "engine/ui/pointer.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {

bool catches(const Graphic& g, Vec2 p) {
    if (!g.raycast_target || !g.is_active_and_enabled()) return false;
    std::optional<Rect> r = screen_rect(g.game_object());
    if (!r || !r->contains(p)) return false;
    // A graphic masked away where the pointer is cannot be hit there.
    if (auto clip = clip_rect(g.game_object()); clip && !clip->contains(p)) return false;
    return groups_block_pointer(g.game_object());
}

// Reverse drawing order: the last child's subtree first, the object itself
// (drawn under its children) last.
Graphic* topmost(const GameObject& obj, Vec2 p, bool root) {
    // An inactive object prunes its whole subtree, and so does a nested canvas that is switched
    // off. The root's own canvas is not checked for that here.
    if (!obj.active_in_hierarchy()) return nullptr;
    if (!root)
        if (const Canvas* c = obj.get_component<Canvas>(); c && !c->enabled()) return nullptr;
    const auto& kids = obj.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Graphic* g = topmost((*it)->game_object(), p, false)) return g;
    auto graphics = obj.get_components<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (catches(**it, p)) return *it;
    return nullptr;
}

// Being interactable plays no part in the choice, so a greyed-out button still ends the climb and
// keeps the press from reaching a target above it.
PointerTarget* nearest(const GameObject& from, bool (PointerTarget::*wants)() const) {
    for (const Transform* t = &from.transform(); t; t = t->parent())
        for (PointerTarget* pt : t->game_object().get_components<PointerTarget>())
            if (pt->is_active_and_enabled() && (pt->*wants)()) return pt;
    return nullptr;
}

// Targets that are not Selectables have no interactable state to ask about and always take input.
bool takes_input(const PointerTarget& t) {
    const auto* s = dynamic_cast<const Selectable*>(&t);
    return !s || s->is_interactable();
}

void release(UiSystem& sys) {
    sys.pressed = nullptr;
    sys.dragged = nullptr;
    sys.dragging = false;
    sys.click_eligible = false;
}

}  // namespace

Graphic* hit_test(World& world, Vec2 screen) {
    for (Canvas* c : canvases_front_to_back(world))
        if (Graphic* g = topmost(c->game_object(), screen, true)) return g;
    return nullptr;
}

PointerTarget* press_target(World& world, Vec2 screen) {
    Graphic* g = hit_test(world, screen);
    return g ? nearest(g->game_object(), &PointerTarget::handles_press) : nullptr;
}

Graphic* covering(World& world, const PointerTarget& target) {
    std::optional<Rect> r = screen_rect(target.game_object());
    if (!r) return nullptr;
    Graphic* g = hit_test(world, r->center());
    if (!g) return nullptr;
    // The hit graphic may be the target's own image or a label inside it.
    return nearest(g->game_object(), &PointerTarget::handles_press) == &target ? nullptr : g;
}

bool pointer_down(World& world, Vec2 screen) {
    UiSystem& sys = world.system<UiSystem>();
    // Drops whatever an earlier press left behind, without sending that target an up or a click.
    release(sys);
    Graphic* g = hit_test(world, screen);
    PointerTarget* press = g ? nearest(g->game_object(), &PointerTarget::handles_press) : nullptr;
    PointerTarget* drag = g ? nearest(g->game_object(), &PointerTarget::handles_drag) : nullptr;

    // Going down anywhere but on the field being edited ends its edit.
    if (InputField* f = sys.focused.get(); f && f != press) f->end_edit();

    // Both start here: last_position gives the step of each move, press_position the total
    // distance for the drag threshold.
    sys.press_position = sys.last_position = screen;
    bool took = false;
    if (press && takes_input(*press)) {
        sys.pressed = press;
        sys.click_eligible = true;
        took = true;
        press->handle_pointer_down(screen);
    }
    // When one target handles both press and drag, it is dragged only if it took the press, so a
    // slider that is not interactable stays put. A separate drag target, such as a list behind a
    // disabled button, is armed either way.
    if (drag && (drag != press || took)) {
        sys.dragged = drag;
        // A slider follows the pointer from the first move; a scroll view
        // under a button waits for a real drag.
        sys.dragging = drag == press;
        took = true;
    }
    return took;
}

bool pointer_move(World& world, Vec2 screen) {
    UiSystem* sys = world.find_system<UiSystem>();
    if (!sys) return false;
    PointerTarget* drag = sys->dragged.get();
    if (!drag) return false;
    Vec2 delta = screen - sys->last_position;
    sys->last_position = screen;
    if (!sys->dragging) {
        // Measured from the press and not from the last move, so slow drags count too: three moves
        // of 4 pixels reach 4, 8 and then 12, and the third starts the drag.
        if ((screen - sys->press_position).length() < kDragThreshold) return false;
        sys->dragging = true;
        // The drag takes over from the press: no click at the release.
        if (drag != sys->pressed.get()) sys->click_eligible = false;
        // The first drag step covers the whole way since the press (12 pixels in that example, not
        // 4), so the content catches up with the finger.
        delta = screen - sys->press_position;
    }
    drag->handle_drag(screen, delta);
    return true;
}

bool pointer_up(World& world, Vec2 screen) {
    UiSystem* sys = world.find_system<UiSystem>();
    if (!sys) return false;
    PointerTarget* press = sys->pressed.get();
    bool eligible = sys->click_eligible;
    // The state is cleared before the handlers run, hence the copies above; a handler that starts
    // a new press is not wiped out afterwards.
    release(*sys);
    if (!press) return false;
    press->handle_pointer_up(screen);
    // The up is delivered wherever the pointer is, but a click needs the release to hit the same
    // target. This is tested after handle_pointer_up, so changes made there count.
    if (!eligible || press_target(world, screen) != press) return false;
    press->handle_click();
    return takes_input(*press);
}

bool click(World& world, Vec2 screen) {
    pointer_down(world, screen);
    return pointer_up(world, screen);
}

// A wheel event with no movement reports false even over a target that scrolls.
bool scroll_wheel(World& world, Vec2 screen, Vec2 notches) {
    Graphic* g = hit_test(world, screen);
    PointerTarget* t = g ? nearest(g->game_object(), &PointerTarget::handles_scroll) : nullptr;
    if (!t || (notches.x == 0 && notches.y == 0)) return false;
    t->handle_scroll(notches);
    return true;
}

}  // namespace engine::ui
