// What a player does: fingers on the screen and keys, through the same
// routes the window uses (the touch overlay, then the UI pointer; the shared
// key mapping), and presses of on-screen buttons a finger can reach.
#include <cstdlib>

#include "app/sim/commands.hpp"
#include "engine/core/input.hpp"
#include "engine/kits/touch/touch_input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer.hpp"

namespace sim {

using engine::Value;

namespace {

// Headless, no window sets the screen size, so every canvas takes its
// reference resolution as the screen: a point in canvas reference
// coordinates is a point on the screen.
engine::Vec2 screen_point(Console& con, const std::string& x, const std::string& y) {
    Value vx, vy;
    if (!con.parse_literal(x, vx) || !vx.is_number() || !con.parse_literal(y, vy) || !vy.is_number())
        Console::fail("\"" + x + " " + y + "\" is not a point (X Y in canvas units)");
    return {static_cast<float>(vx.as_number()), static_cast<float>(vy.as_number())};
}

// The pointer the console moves: the window's first finger (and its mouse).
constexpr int kFinger = 0;
// Two thumbs on the controls (gas and steering, a stick and a climb pad) are
// what a phone player holds; ten fingers are plenty.
constexpr int kFingers = 10;

// Fingers are counted from 1 in scripts; the first is the window's finger 0.
int finger_id(Console& con, const std::string& word) {
    Value v;
    if (!con.parse_literal(word, v) || !v.is_number() || v.as_number() != static_cast<int>(v.as_number()) ||
        v.as_number() < 1 || v.as_number() > kFingers)
        Console::fail("pointer: \"" + word + "\" is not a finger (1 to " + std::to_string(kFingers) + ")");
    return static_cast<int>(v.as_number()) - 1;
}

}  // namespace

namespace {

// A press as a finger makes it. `hidden_is_wrong`: a hidden button is a
// failed check (the script expected the player to see it), else it is
// passed over, as by a player pressing whatever the screen shows.
void press_button(Console& con, const std::string& expr, bool hidden_is_wrong) {
    Value v = con.place(expr).value;
    engine::Object* o = v.kind() == Value::Kind::Object ? v.as_object() : nullptr;
    auto* b = dynamic_cast<engine::Button*>(o);
    if (!b)
        if (auto* g = dynamic_cast<engine::GameObject*>(o)) b = g->get_component<engine::Button>();
    if (!b) Console::fail("press: " + expr + " is not a button");
    if (!b->game_object().active_in_hierarchy()) {
        if (hidden_is_wrong) con.check(false, b->game_object().path() + " to take the press", "hidden");
        return;
    }
    // Disabled or not interactable: the press does nothing, as for a finger
    // on a button that is not taking presses.
    if (!b->accepts_press()) return;
    // Covered: a finger at its centre lands on what is over it, so the script
    // is wrong about what the player sees; a failed check, and the run goes on.
    if (engine::Graphic* cover = engine::ui::covering(con.world(), *b)) {
        con.check(false, b->game_object().path() + " to take the press",
                  "covered by " + cover->game_object().path());
        return;
    }
    b->press();
}

}  // namespace

void cmd_press(Console& con, const Line& line) { press_button(con, line.words[1], true); }

void cmd_press_shown(Console& con, const Line& line) { press_button(con, line.words[1], false); }

void cmd_tap(Console& con, const Line& line) {
    engine::Vec2 p = screen_point(con, line.words[1], line.words[2]);
    // The shortest touch a finger makes: down, one frame, up.
    engine::touch_down(con.world(), kFinger, p);
    con.step_frames(1);
    engine::touch_up(con.world(), kFinger, p);
}

void cmd_pointer(Console& con, const Line& line) {
    const std::string& what = line.words[1];
    engine::Vec2 p = screen_point(con, line.words[2], line.words[3]);
    const int id = line.words.size() == 5 ? finger_id(con, line.words[4]) : kFinger;
    if (what == "down") engine::touch_down(con.world(), id, p);
    else if (what == "move") engine::touch_move(con.world(), id, p);
    else if (what == "up") engine::touch_up(con.world(), id, p);
    else Console::fail("pointer: say down, move or up, not \"" + what + "\"");
}

void cmd_key(Console& con, const Line& line) {
    const std::string name = unquote(line.words[1]);
    engine::Key k = engine::key_from_name(name);
    if (k == engine::Key::Unknown)
        Console::fail("key: no key \"" + name + "\" (a letter or digit, space, return, escape, up, left shift, f1, [4]...)");
    if (line.words.size() == 3) {
        const std::string& how = line.words[2];
        if (how == "down") con.keys().key_down(k);
        else if (how == "up") con.keys().key_up(k);
        else Console::fail("key: say down or up, not \"" + how + "\"");
        return;
    }
    // Pressed and let go: held for one frame.
    con.keys().key_down(k);
    con.step_frames(1);
    con.keys().key_up(k);
}

void cmd_axis(Console& con, const Line& line) {
    Value v;
    if (!con.parse_literal(line.words[2], v) || !v.is_number())
        Console::fail("axis: \"" + line.words[2] + "\" is not a number");
    con.world().input().set_axis(unquote(line.words[1]), static_cast<float>(v.as_number()));
}

void cmd_button(Console& con, const Line& line) {
    const std::string& how = line.words[2];
    if (how != "down" && how != "up") Console::fail("button: say down or up, not \"" + how + "\"");
    con.world().input().set_button(unquote(line.words[1]), how == "down");
}

}  // namespace sim
