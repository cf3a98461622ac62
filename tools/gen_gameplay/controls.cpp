// The touch overlay "KivCanvas": the control sets of the robot, the car and
// the dragon, on the touch kit's sticks and buttons.
#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/ui.hpp"

namespace gen {

namespace {

using ui::at;
using ui::fill;

const C4 kPad{1, 1, 1, 0.25};
const C4 kKnob{1, 1, 1, 0.7};

// The joystick component sits on the pad but refers to the knob, so the knob has to be made before
// it. The pad is placed from its parent's {0, 0} corner and returned so that a caller can hang
// more on it, as the steering stick does with its arrows.
Node& stick(Node& parent, const std::string& name, V2 pos, V2 size, const std::string& h, const std::string& v,
            double radius) {
    Node& s = ui::image(parent, name, at({0, 0}, pos, size), kPad);
    Node& knob = ui::image(s, "Knob", at({0.5, 0.5}, {0, 0}, {110, 110}), kKnob);
    s.add("TouchJoystick", json{{"horizontal_axis", h},
                                {"vertical_axis", v},
                                {"radius", number(radius)},
                                {"dead_zone", 0.1},
                                {"knob", ref(knob)}});
    return s;
}

// A round touch button holding a named input button while pressed.
Node& hold_button(Node& parent, const std::string& name, V2 pos, double size, const C4& color, const std::string& input,
                  const std::string& caption) {
    // Placed from the {1, 0} corner, so callers pass a negative x to move the button inward.
    Node& b = ui::image(parent, name, at({1, 0}, pos, {size, size}), color);
    b.add("TouchButton", json{{"button_name", input}});
    ui::text(b, "Label", fill(6), caption, 34);
    return b;
}

// Leaves the set's root, the fire button and the real transform button in out. These are addresses
// of nodes in the scene, so a node must stay where it is while siblings are added after it.
void robot_controls(Node& kiv, Controls& out, const Node& controller, const Texts& labels) {
    Node& set = ui::element(kiv, "RobotControls", fill()).off();
    // The look pad comes first: every other control lies over it.
    Node& look = ui::element(set, "Look", ui::Rect{{0.45, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}});
    // The pad covers x from 0.45 to 1 of the canvas over its full height. At the reference width
    // of 1920 that is 864 to 1920, clear of the Move stick on the left.
    look.add("TouchJoystick",
             json{{"mode", 1}, {"horizontal_axis", "Mouse X"}, {"vertical_axis", "Mouse Y"}, {"sensitivity", 0.1}});
    stick(set, "Move", {240, 240}, {320, 320}, "Horizontal", "Vertical", 130);
    out.fire = &hold_button(set, "Fire", {-170, 170}, 220, {0.85, 0.2, 0.15, 0.7}, "Fire1", labels.text("fire"));
    hold_button(set, "Jump", {-410, 110}, 130, {0.2, 0.6, 0.9, 0.7}, "Jump", labels.text("jump"));
    // A grey stand-in under the transform button, for levels that lock it.
    ui::button(set, "TransformLocked", at({1, 0}, {-560, 110}, {124, 124}), {0.35, 0.35, 0.38, 0.85},
               labels.text("to_car"), json::array({binding(controller, "mycontroller", "TransformToCarFake")}), 30);
    // This has the same rectangle as the grey button and is added after it, so it lies on top, and
    // hiding it uncovers the other. The grey one is not stored in out.
    out.robot_transform =
        &ui::button(set, "Transform", at({1, 0}, {-560, 110}, {124, 124}), {0.95, 0.75, 0.1, 0.9},
                    labels.text("to_car"), json::array({binding(controller, "mycontroller", "_changeToCar")}), 34);
    out.robot = &set;
}

// The order of the steps follows the references: the gas pedal exists before the nitrous button
// that refers to it, and the nitrous button before the gauge that refers to that. The player,
// cameras and animations must be built already.
void car_controls(Node& kiv, Controls& out, const Node& controller, const Player& player, const Cameras& cameras,
                  const Animations& anims, Assets& assets, const Texts& labels) {
    Node& set = ui::element(kiv, "CarControls", fill()).off();
    // Touch steering: a wide stick that only steers, and a switch to tilt.
    Node& touch = ui::element(set, "TouchSteer", fill());
    Node& steer = stick(touch, "Steer", {320, 150}, {560, 180}, "Horizontal", "", 220);
    ui::text(steer, "Left", at({0, 0.5}, {50, 0}, {80, 80}), "<", 60);
    ui::text(steer, "Right", at({1, 0.5}, {-50, 0}, {80, 80}), ">", 60);
    ui::button(touch, "TiltMode", at({0, 0}, {110, 330}, {160, 70}), {0.2, 0.2, 0.25, 0.8}, labels.text("tilt"),
               json::array({binding(controller, "mycontroller", "changeToTilt")}), 30);
    // Tilt starts off while the touch panel starts on, so steering begins by touch. Each panel
    // carries the button that asks for the other one, at the same spot, {110, 330}.
    Node& tilt = ui::element(set, "TiltSteer", fill()).off();
    ui::text(tilt, "Hint", at({0, 0}, {320, 150}, {560, 80}), labels.text("tilt_hint"), 40);
    ui::button(tilt, "TouchMode", at({0, 0}, {110, 330}, {160, 70}), {0.2, 0.2, 0.25, 0.8}, labels.text("touch"),
               json::array({binding(controller, "mycontroller", "changetoUi")}), 30);
    out.touch_steer = &touch;
    out.tilt_steer = &tilt;

    Node& gas = hold_button(set, "Gas", {-160, 200}, 220, {0.2, 0.75, 0.3, 0.7}, "Gas", labels.text("gas"));
    // Two components on one node share an input name: the TouchButton from hold_button and the
    // pedal added here. Renaming the input means changing both.
    gas.add("GasPedal", json{{"button_name", "Gas"}});
    Node& brake = hold_button(set, "Brake", {-410, 150}, 180, {0.8, 0.25, 0.2, 0.7}, "Brake", labels.text("brake"));
    brake.add("BrakePedal", json{{"button_name", "Brake"}});
    // Held, the driven vehicle's rear view shows (every car and ride-in
    // carries one).
    hold_button(set, "LookBack", {-650, 380}, 130, {0.3, 0.3, 0.4, 0.75}, "RearLook", labels.text("look_back"));
    ui::button(set, "CarMissileLocked", at({1, 0}, {-160, 480}, {150, 150}), {0.35, 0.35, 0.38, 0.85},
               labels.text("car_rockets"), json::array({binding(controller, "mycontroller", "CarMissileFake")}), 26);
    // Covers CarMissileLocked, which has the same position and size and is added just before it.
    ui::button(set, "CarMissile", at({1, 0}, {-160, 480}, {150, 150}), {0.8, 0.3, 0.2, 0.9}, labels.text("car_rockets"),
               json::array({binding(controller, "mycontroller", "ShootCarBtn")}), 26);
    out.car_transform =
        &ui::button(set, "Transform", at({1, 0}, {-410, 380}, {140, 140}), {0.95, 0.75, 0.1, 0.9},
                    labels.text("to_robot"), json::array({binding(controller, "mycontroller", "_changeToRobot")}), 30);

    // Nitrous: shown once a can is picked up; boost while held.
    Node& nos = ui::image(set, "Nitro", at({1, 0}, {-640, 150}, {160, 160}), {0.15, 0.45, 1, 0.85}).off();
    ui::text(nos, "Label", fill(6), labels.text("nitrous"), 40);
    // Press and release are bound separately, one to start the boost and one to end it. The
    // nosController named here is added to this same node a few steps further on.
    nos.add("Button", json{{"on_pointer_down", json::array({binding(nos, "nosController", "mouseDown")})},
                           {"on_pointer_up", json::array({binding(nos, "nosController", "mouseUp")})}});
    // The 1.5 second clip loops so that the sound can outlast it, and it does not start by itself.
    nos.add(
        "AudioSource",
        json{{"clip", assets.sound("Nitro", json{{"wave", "noise"}, {"length", 1.5}, {"volume", 0.3}, {"seed", 17}})},
             {"loop", true},
             {"play_on_awake", false}});
    std::vector<Node*> flames = player.nitro_flames;
    nos.add("nosController", json{{"_cam", ref(cameras.car)}, {"_gas", ref(gas)}, {"effect", refs(flames)}});
    out.nos = &nos;
    // The gauge drains while the boost lasts; when it is empty the boost ends.
    Node& gauge = ui::image(set, "NitroGauge", at({0.5, 0}, {0, 70}, {420, 40}), {0.05, 0.1, 0.2, 0.8}).off();
    // Stretched over the whole gauge and then 6 smaller each way, which makes it 414 by 34 inside
    // the 420 by 40 frame.
    ui::image(gauge, "Fill", ui::Rect{{0, 0}, {1, 1}, {0, 0.5}, {0, 0}, {-6, -6}}, {0.3, 0.7, 1, 1});
    gauge.add("funController", json{{"_nos", ref(nos)}, {"_controller", ref(controller)}});
    gauge.add("Animation", json{{"clip", anims.nos_timer}, {"play_automatically", true}});
    out.nos_img = &gauge;

    // The two sound buttons share one place and both start off, so neither shows until the
    // director, which is given both, switches one on.
    out.snd_btn_on =
        &ui::button(set, "SoundOn", at({0, 1}, {90, -420}, {120, 100}), {0.2, 0.2, 0.25, 0.85}, labels.text("radio"),
                    json::array({binding(controller, "mycontroller", "_soundBtnOn")}), 26)
             .off();
    out.snd_btn_off =
        &ui::button(set, "SoundOff", at({0, 1}, {90, -420}, {120, 100}), {0.5, 0.2, 0.2, 0.85}, labels.text("mute"),
                    json::array({binding(controller, "mycontroller", "_soundBtnOff")}), 26)
             .off();
    out.car = &set;
}

}  // namespace

// The controller node comes in before it has its mycontroller component. The bindings only name
// that component; wire_director adds it later, because it needs the Controls returned here.
Controls build_controls(Scene& scene, Assets& assets, const Animations& anims, const Node& controller,
                        const Player& player, const Cameras& cameras, const Texts& labels) {
    Controls out;
    Node& kiv = scene.root("KivCanvas");
    // The positions and sizes in the control sets are in units of this 1920 by 1080 canvas, so
    // changing the resolution rescales them all.
    kiv.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})}, {"match", 0.5}, {"sorting_order", 1}});
    out.canvas = &kiv;
    // Each builder fills its own fields of out. The robot and car steps leave dragon_main and
    // robot_btn_dragon unset, and wire_director reads both.
    robot_controls(kiv, out, controller, labels);
    car_controls(kiv, out, controller, player, cameras, anims, assets, labels);
    build_dragon_controls(kiv, out, player, assets, controller, labels);
    return out;
}

}  // namespace gen
