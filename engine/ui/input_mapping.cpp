/*
 * Turns raw key and mouse events into named axes, named buttons and on-screen button presses, all
 * driven by constant tables. Events only update held state, summed motion and a queue of targets;
 * flush then compares that state with what the engine was last told, writes the differences and
 * hands back the queue. Each returned string is in the form press_ui_target takes, which looks for
 * a button that can be pressed right now. The help lines are built from the same tables, so a
 * changed binding shows up there too.
 */
#include "engine/ui/input_mapping.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/input.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer.hpp"

namespace engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Indexed by the numeric value of Key, so the order here must follow the enum exactly. The empty
// first entry belongs to Key::Unknown.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "up", "down", "left", "right",
    "space", "return", "escape", "backspace", "tab",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
// A missing name would leave a null pointer at the end of the array, and reading through it stops
// compilation. The check sees the last entry only, so the order of the others has to be kept by
// hand.
static_assert(kKeyNames.back()[0] == 'f', "every key has a name");

// Two keys may push the same way; axis_value adds up the held ones and limits the sum.
constexpr AxisKey kAxisKeys[] = {
    {Key::A, "Horizontal", -1}, {Key::Left, "Horizontal", -1},
    {Key::D, "Horizontal", 1},  {Key::Right, "Horizontal", 1},
    {Key::W, "Vertical", 1},    {Key::Up, "Vertical", 1},
    {Key::S, "Vertical", -1},   {Key::Down, "Vertical", -1},
};

// The attack and transform keys press the HUD's own buttons, found by the
// operation they are bound to, so the scene can put them anywhere.
constexpr ButtonKey kButtonKeys[] = {
    {Key::Space, "Fire1", nullptr, "fire"},
    {Key::Num1, "Attack1", "op:ShootMissileBtn", "missile"},
    {Key::Num2, "Attack2", "op:ShootFireBallBtn", "fireball"},
    {Key::Num3, "Attack3", "op:ShootShockerBtn", "shocker wave"},
    {Key::Num4, "Attack4", "op:ShootShockerBtn1|op:ShootShockerBtn2|op:ShootShockerBtn3", "more shocker waves"},
    {Key::Num5, "Attack5", "op:ShootCarBtn", "car rockets"},
    // Every form's way back to the robot is on T, as the robot's own switch to the car.
    {Key::T, "Transform",
     "op:_changeToCar|op:_changeToRobot|op:_changeToRobotFromCart|op:_changeToRobotFromBurgerCart|"
     "op:_changeToRobotFromWheelChair|op:_changeToRobotFromToyota|op:_changeToRobotfromRideIn|"
     "op:changeToRobotfromEagle|op:changeToRobotfromJet|op:changeToRobotfromHali|op:_changeToRobotFromDragon|"
     "op:_changeToRobotFromRobotDragon",
     "robot / car; back to the robot from any other form"},
    // Whichever ride the robot is offered where it stands, the parked
    // aircraft and dragon included.
    {Key::E, "RideIn",
     "op:_changeToTrain|op:_changeToCart|op:_changeToBurgerCart|op:_changeToWheelChair|op:_changeToToyota|"
     "op:_changeToRideInCar|op:ChangeToJet|op:ChangeToHali|op:changeToDragonWithRobot",
     "get into the vehicle, aircraft or dragon offered"},
    {Key::J, "Jump", nullptr, "jump"},
    // Driving: held to look back over the vehicle.
    {Key::B, "RearLook", nullptr, "look back while driving"},
    // Flying (the eagle, the jet, the helicopter, the dragon): held to climb or descend.
    {Key::R, "Climb", nullptr, "climb while flying"},
    {Key::F, "Descend", nullptr, "descend while flying"},
    // Resume first: while the pause popup shows, P leaves it.
    {Key::P, "Pause", "op:_ResumeGame|op:_pauseGame", "pause / resume"},
    {Key::Return, "Submit", "op:OnSkip", "submit; starts the level from its briefing"},
    {Key::Escape, "Cancel", nullptr, "cancel / back"},
};

// Fire1 is also held by Space in the key table, which is why button_held looks through both
// tables.
constexpr MouseButtonBinding kMouseButtons[] = {
    {MouseButton::Left, "Fire1", "fire (and press on-screen buttons)"},
    {MouseButton::Right, "Fire2", "secondary"},
    {MouseButton::Middle, "Fire3", "third"},
};

// "W", "Space", "Left shift": the name as printed on the key.
std::string key_label(Key k) {
    // The empty check covers Key::Unknown, whose name has no first character. Names such as "[0]"
    // come through unchanged.
    std::string s = key_name(k);
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

// There is no bounds check: k must be below Key::Count.
const char* key_name(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

std::string key_button(Key k) { return std::string("key:") + key_name(k); }

std::span<const AxisKey> axis_keys() { return kAxisKeys; }
std::span<const ButtonKey> button_keys() { return kButtonKeys; }
std::span<const MouseButtonBinding> mouse_buttons() { return kMouseButtons; }

Key key_from_name(std::string_view name) {
    std::string lower(name);
    // The cast to unsigned char matters because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Starting at 1 skips the empty name, so an empty string falls through to Unknown instead of
    // matching it by accident of the table.
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (lower == kKeyNames[i]) return static_cast<Key>(i);
    return Key::Unknown;
}

std::vector<HelpLine> help_lines() {
    std::vector<HelpLine> out;
    // Axis keys grouped per axis and direction: "W / Up" -> "Vertical +".
    for (const char* axis : {"Horizontal", "Vertical"})
        for (float dir : {-1.0f, 1.0f}) {
            // Collects the labels for one axis and direction, for example "A / Left" for
            // "Horizontal -". Directions are compared exactly, so a table entry must use -1 or 1
            // to be listed.
            std::string keys;
            for (const AxisKey& a : kAxisKeys)
                if (std::string_view(a.axis) == axis && a.direction == dir)
                    keys += (keys.empty() ? "" : " / ") + key_label(a.key);
            out.push_back({keys, std::string(axis) + (dir < 0 ? " -" : " +")});
        }
    for (const ButtonKey& b : kButtonKeys) out.push_back({key_label(b.key), std::string(b.help) + " (" + b.button + ")"});
    out.push_back({"Mouse", "Mouse X / Mouse Y"});
    for (const MouseButtonBinding& m : kMouseButtons) {
        const char* which = m.mouse == MouseButton::Left ? "Left button" : m.mouse == MouseButton::Right ? "Right button" : "Middle button";
        out.push_back({which, std::string(m.help) + " (" + m.button + ")"});
    }
    return out;
}

void InputMapper::key_down(Key k) {
    if (k == Key::Unknown || k == Key::Count) return;
    auto i = static_cast<std::size_t>(k);
    // Auto-repeat stops here; without this a held key would queue its on-screen press again with
    // each repeat.
    if (keys_[i]) return;
    keys_[i] = true;
    // Queued at the moment the key goes down, so the on-screen press survives even if the key is
    // released before the next flush.
    for (const ButtonKey& b : kButtonKeys)
        if (b.key == k && b.ui_target) ui_presses_.emplace_back(b.ui_target);
}

void InputMapper::key_up(Key k) {
    if (k == Key::Unknown || k == Key::Count) return;
    keys_[static_cast<std::size_t>(k)] = false;
}

// MouseButton's values index the three-entry array directly, so a new button needs a larger array.
void InputMapper::mouse_button(MouseButton b, bool down) { mouse_[static_cast<std::size_t>(b)] = down; }

// Several motion events can arrive between two flushes, so they are summed here and flush resets
// the sum.
void InputMapper::mouse_moved(float dx, float dy) {
    mouse_dx_ += dx;
    mouse_dy_ += dy;
}

// The sent_ records stay as they are on purpose: the next flush sees them differ from the cleared
// state and writes the releases. Clearing them as well would leave the engine believing the keys
// are still down. Presses already queued are kept.
void InputMapper::release_all() {
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(mouse_), std::end(mouse_), false);
}

float InputMapper::axis_value(std::string_view axis) const {
    float v = 0;
    for (const AxisKey& a : kAxisKeys)
        if (a.axis == axis && held(a.key)) v += a.direction;
    // A and Left together add up to -2 and are limited to -1, while A and D together give 0.
    return std::clamp(v, -1.0f, 1.0f);
}

// True while at least one key or mouse button bound to this name is down, so letting go of Space
// does not end Fire1 while the left mouse button is held.
bool InputMapper::button_held(std::string_view button) const {
    for (const ButtonKey& b : kButtonKeys)
        if (b.button == button && held(b.key)) return true;
    for (const MouseButtonBinding& m : kMouseButtons)
        if (m.button == button && mouse_[static_cast<std::size_t>(m.mouse)]) return true;
    return false;
}

std::vector<std::string> InputMapper::flush(Input& input) {
    // An axis that has never left 0 is not written at all. Once it has been written, only a
    // changed value goes out, including the return to 0.
    auto send_axis = [&](const std::string& name, float v) {
        auto it = sent_axes_.find(name);
        float before = it == sent_axes_.end() ? 0.0f : it->second;
        if (it != sent_axes_.end() && before == v) return;
        if (it == sent_axes_.end() && v == 0) return;
        input.set_axis(name, v);
        sent_axes_[name] = v;
    };
    // A name with no record counts as up, so the first write for a button is always a press.
    auto send_button = [&](const std::string& name, bool down) {
        auto it = sent_buttons_.find(name);
        bool before = it != sent_buttons_.end() && it->second;
        if (before == down) return;
        input.set_button(name, down);
        sent_buttons_[name] = down;
    };

    // The table names each axis once per key, but axis_value gives the full total each time, so
    // the repeats match the value just sent and are dropped.
    for (const AxisKey& a : kAxisKeys) send_axis(a.axis, axis_value(a.axis));
    // Mouse axes are this frame's motion; they fall back to 0 when it stops.
    // Screen y grows downwards, the axis upwards.
    send_axis("Mouse X", mouse_dx_ * kMouseAxisPerPixel);
    // Moving 20 pixels down the screen gives about -2.
    send_axis("Mouse Y", -mouse_dy_ * kMouseAxisPerPixel);
    // Resetting after the send makes a frame without motion send 0, which ends the previous
    // movement.
    mouse_dx_ = mouse_dy_ = 0;

    // Both loops ask button_held for the combined state. If each looked only at its own table, the
    // mouse loop would release the Fire1 that Space had just pressed.
    for (const ButtonKey& b : kButtonKeys) send_button(b.button, button_held(b.button));
    for (const MouseButtonBinding& m : kMouseButtons) send_button(m.button, button_held(m.button));
    // Raw keys are fed as separate "key:" buttons, whether or not they appear in the mapping
    // tables.
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (keys_[i] != sent_keys_[i]) {
            input.set_button(key_button(static_cast<Key>(i)), keys_[i]);
            sent_keys_[i] = keys_[i];
        }

    std::vector<std::string> presses;
    // The swap empties the queue, so each press is handed out once.
    presses.swap(ui_presses_);
    return presses;
}

// Alternatives are tried from left to right and the first successful press ends the search, so at
// most one button is pressed per call and the order of the list sets the priority.
Button* press_ui_target(World& world, std::string_view target) {
    std::size_t start = 0;
    while (start <= target.size()) {
        std::size_t bar = target.find('|', start);
        std::string_view one = target.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // After the last alternative, start moves past the size and ends the loop. For "a|b" it
        // goes 0, 2, 4.
        start = bar == std::string_view::npos ? target.size() + 1 : bar + 1;
        // Skips the gaps left by an empty target, a doubled bar or a bar at either end.
        if (one.empty()) continue;

        std::vector<Button*> candidates;
        if (one.starts_with("op:")) {
            std::string_view op = one.substr(3);
            for (Button* b : world.find_objects_of_type<Button>())
                for (const Binding& binding : b->on_click)
                    if (binding.op && binding.op->name == op) {
                        candidates.push_back(b);
                        // One matching binding is enough; going on could list the same button
                        // twice.
                        break;
                    }
        } else if (GameObject* g = world.find(one)) {
            // An object without a Button adds no candidate, and the search moves on to the next
            // alternative.
            if (auto* b = g->get_component<Button>()) candidates.push_back(b);
        }
        // press() comes last because it is the step that acts, and a false result lets the next
        // candidate have its turn.
        for (Button* b : candidates)
            if (b->accepts_press() && !ui::covering(world, *b) && b->press()) return b;
    }
    return nullptr;
}

}  // namespace engine
