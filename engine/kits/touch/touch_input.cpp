#include "engine/kits/touch/touch_input.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

namespace {

// A release far off every screen: the UI lets go without a click.
constexpr Vec2 kOffScreen{-1e6f, -1e6f};

bool reachable(const TouchControl& c) {
    if (!c.is_active_and_enabled()) return false;
    const Canvas* canvas = ui::root_canvas(c.game_object());
    return canvas && canvas->is_active_and_enabled();
}

// From the graphic that caught the finger upwards: a control on the way
// takes it, unless a UI widget nearer to the graphic does.
TouchControl* owner_of(const GameObject& hit) {
    for (const Transform* t = &hit.transform(); t; t = t->parent()) {
        const GameObject& g = t->game_object();
        for (TouchControl* c : g.get_components<TouchControl>())
            if (c->is_active_and_enabled()) return ui::groups_allow_interaction(g) ? c : nullptr;
        for (PointerTarget* p : g.get_components<PointerTarget>())
            if (p->is_active_and_enabled() && p->handles_press()) return nullptr;
    }
    return nullptr;
}

// Invisible controls, in reverse drawing order like the UI's own hit test.
TouchControl* invisible_at(const GameObject& obj, Vec2 p, bool root) {
    if (!obj.active_in_hierarchy()) return nullptr;
    if (!root)
        if (const Canvas* c = obj.get_component<Canvas>(); c && !c->enabled()) return nullptr;
    const auto& kids = obj.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (TouchControl* c = invisible_at((*it)->game_object(), p, false)) return c;
    for (TouchControl* c : obj.get_components<TouchControl>()) {
        if (!c->is_active_and_enabled()) continue;
        std::optional<Rect> r = ui::screen_rect(obj);
        if (r && r->contains(p) && ui::groups_block_pointer(obj) && ui::groups_allow_interaction(obj)) return c;
    }
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------ TouchControl

void TouchControl::release() {
    bool had = holding();
    pointer_ = kNoPointer;
    if (had) let_go();
}

void TouchControl::on_enable() { touch_input().add(*this); }

void TouchControl::on_disable() {
    release();
    touch_input().remove(*this);
}

TouchInput& TouchControl::touch_input() const { return world().system<TouchInput>(); }

// -------------------------------------------------------------- TouchInput

void TouchInput::add(TouchControl& c) {
    for (auto& r : controls_)
        if (r.get() == &c) return;
    controls_.emplace_back(&c);
}

void TouchInput::remove(TouchControl& c) {
    // A destroyed control already reads as absent: drop those too.
    std::erase_if(controls_, [&](const Ref<TouchControl>& r) { return !r || r.get() == &c; });
}

TouchInput::Capture* TouchInput::capture(int id) {
    for (auto& c : captures_)
        if (c.id == id) return &c;
    return nullptr;
}

TouchControl* TouchInput::control_at(Vec2 screen) const {
    if (Graphic* g = ui::hit_test(world_, screen)) return owner_of(g->game_object());
    for (Canvas* c : ui::canvases_front_to_back(world_))
        if (TouchControl* t = invisible_at(c->game_object(), screen, true)) return t;
    return nullptr;
}

bool TouchInput::down(int id, Vec2 screen) {
    // A down for a finger we think is still down: the frontend missed its
    // up, so finish the old touch first.
    if (capture(id) || ui_pointer_ == id) up(id, screen);

    if (TouchControl* c = control_at(screen)) {
        captures_.push_back({id, Ref<TouchControl>(c)});
        if (c->pointer_ == TouchControl::kNoPointer) {
            c->pointer_ = id;
            c->touch_began(screen);
        }
        return true;
    }
    // The UI pointer is single: a second finger on a menu is ignored.
    if (ui_pointer_) return false;
    ui_pointer_ = id;
    return ui::pointer_down(world_, screen);
}

void TouchInput::move(int id, Vec2 screen) {
    if (Capture* cap = capture(id)) {
        if (TouchControl* c = cap->control.get(); c && c->pointer_ == id) c->touch_moved(screen);
        return;
    }
    if (ui_pointer_ == id) ui::pointer_move(world_, screen);
}

void TouchInput::up(int id, Vec2 screen) {
    if (Capture* cap = capture(id)) {
        Ref<TouchControl> ref = cap->control;
        std::erase_if(captures_, [&](const Capture& c) { return c.id == id; });
        if (TouchControl* c = ref.get(); c && c->pointer_ == id) {
            c->touch_ended(screen);
            c->pointer_ = TouchControl::kNoPointer;
        }
        return;
    }
    if (ui_pointer_ == id) {
        ui_pointer_.reset();
        ui::pointer_up(world_, screen);
    }
}

void TouchInput::cancel_all() {
    auto caps = captures_;
    captures_.clear();
    for (auto& cap : caps)
        if (TouchControl* c = cap.control.get(); c && c->pointer_ == cap.id) c->release();
    if (ui_pointer_) {
        ui_pointer_.reset();
        ui::pointer_up(world_, kOffScreen);
    }
}

void TouchInput::hold_button(const std::string& name) {
    if (name.empty()) return;
    if (held_[name]++ == 0) world_.input().set_button(name, true);
}

void TouchInput::release_button(const std::string& name) {
    auto it = held_.find(name);
    if (it == held_.end()) return;
    if (--it->second <= 0) {
        held_.erase(it);
        world_.input().set_button(name, false);
    }
}

int TouchInput::holders(std::string_view name) const {
    auto it = held_.find(name);
    return it == held_.end() ? 0 : it->second;
}

void TouchInput::frame_begin() {
    std::erase_if(captures_, [](const Capture& c) { return !c.control; });
    auto controls = controls_;
    for (auto& r : controls)
        if (TouchControl* c = r.get()) c->frame_begin();
}

void TouchInput::frame_end() {
    // A canvas switched off (rather than deactivated) hides its controls
    // without disabling them; they must still let go. Nothing tells us when
    // that happens, so it is checked once a frame: the release shows a frame
    // later than a deactivation's.
    auto controls = controls_;
    for (auto& r : controls)
        if (TouchControl* c = r.get(); c && c->holding() && !reachable(*c)) c->release();
}

// -------------------------------------------------------- frontend entry

bool touch_down(World& world, int id, Vec2 screen) { return world.system<TouchInput>().down(id, screen); }
void touch_move(World& world, int id, Vec2 screen) { world.system<TouchInput>().move(id, screen); }
void touch_up(World& world, int id, Vec2 screen) { world.system<TouchInput>().up(id, screen); }
void touch_cancel_all(World& world) { world.system<TouchInput>().cancel_all(); }

}  // namespace engine
