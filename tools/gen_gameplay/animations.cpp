/*
 * Builds the robots' state machine, the robot-to-car transformation's and a set of one-off
 * interface and scenery clips, all as JSON handed to Assets. Data flows upward: curve turns keys
 * into one animated property, clip bundles curves with timed events, state pairs a clip with its
 * ways out, and the two controller functions join states, any-state rules and parameters. The
 * parts refer to each other by plain strings, so a state, parameter or joint path has to be
 * spelled alike wherever it appears. build_animations runs it all and returns what Assets gave
 * back for each entry.
 */
#include "tools/gen_gameplay/animations.hpp"

#include <utility>
#include <vector>

namespace gen {

// Keys are written in the order given, without sorting or checking, so callers list them by rising
// time. Values are three numbers whatever the property: degrees for a rotation, factors for a
// scale.
json curve(const std::string& path, const std::string& property, const Keys& keys) {
    json k = json::array();
    for (const auto& [t, v] : keys) k.push_back(json{{"time", number(t)}, {"value", vec(v)}});
    json c = json::object();
    // An empty path leaves the field out rather than writing "", as in the clips below that scale
    // or turn their target as a whole.
    if (!path.empty()) c["path"] = path;
    c["property"] = property;
    c["keys"] = std::move(k);
    return c;
}

// The length is the caller's and is not derived from the keys: the robot's death clip is 1.2 long
// though its last key is at 1.0, which leaves 0.2 after the fall.
json clip(double length, bool loop, json curves, json events) {
    json c{{"length", number(length)}};
    if (loop) c["loop"] = true;
    // Events are optional: an empty array or a null both count as empty here, and the field is
    // then left out.
    if (!events.empty()) c["events"] = std::move(events);
    c["curves"] = std::move(curves);
    return c;
}

json event(double t, const std::string& op) { return json{{"time", number(t)}, {"op", op}}; }

namespace {

// Without transitions the field is left out, and the state has no way out of its own. Dead, Fold
// and Unfold rely on this to keep their end pose.
json state(const std::string& name, json clip_value, json transitions = json::array()) {
    json s{{"name", name}, {"clip", std::move(clip_value)}};
    if (!transitions.empty()) s["transitions"] = std::move(transitions);
    return s;
}

// Carries no condition, just an exit time, so the five powers and Hit return to Idle without
// anyone setting a parameter.
json back_to_idle() { return json::array({json{{"to", "Idle"}, {"exit_time", 1}, {"duration", 0.15}}}); }

const V3 kRest{0, 0, 0};

// A new power needs its name in three places: a state with its clip, the any-state list and the
// trigger parameters.
std::string robot_controller(Assets& assets) {
    using namespace joints;
    // Arms and legs swing about their shoulder and hip pivots.
    json idle = clip(2, true,
                     json::array({curve(kArmL, "rotation", {{0, kRest}, {1, {-4, 0, 0}}, {2, kRest}}),
                                  curve(kArmR, "rotation", {{0, kRest}, {1, {-4, 0, 0}}, {2, kRest}})}));
    // Each arm swings with the opposite leg: at 0 the left leg is at 25 and the right arm at 20,
    // while the other two are at -25 and -20. The last key repeats the first, so the loop closes
    // without a jump.
    json walk = clip(0.8, true,
                     json::array({curve(kLegL, "rotation", {{0, {25, 0, 0}}, {0.4, {-25, 0, 0}}, {0.8, {25, 0, 0}}}),
                                  curve(kLegR, "rotation", {{0, {-25, 0, 0}}, {0.4, {25, 0, 0}}, {0.8, {-25, 0, 0}}}),
                                  curve(kArmL, "rotation", {{0, {-20, 0, 0}}, {0.4, {20, 0, 0}}, {0.8, {-20, 0, 0}}}),
                                  curve(kArmR, "rotation", {{0, {20, 0, 0}}, {0.4, {-20, 0, 0}}, {0.8, {20, 0, 0}}})}));
    // Every power clip ends in the rest pose, since Idle writes only the arms.
    json fireball = clip(
        1.0, false,
        json::array({curve(kArmR, "rotation", {{0, kRest}, {0.35, {-90, 0, 0}}, {0.6, {-90, 0, 0}}, {1.0, kRest}})}),
        json::array({event(0.45, "MagicBall")}));
    // The event shares its time, 0.45, with the key that ends the arms' downswing from -160 to
    // -10. Retiming the swing means moving both.
    json shocker = clip(
        1.0, false,
        json::array({curve(kArmL, "rotation", {{0, kRest}, {0.3, {-160, 0, 0}}, {0.45, {-10, 0, 0}}, {1.0, kRest}}),
                     curve(kArmR, "rotation", {{0, kRest}, {0.3, {-160, 0, 0}}, {0.45, {-10, 0, 0}}, {1.0, kRest}})}),
        json::array({event(0.45, "ShockerFun")}));
    // The torso ends at 360, which is the same pose as rest. Ending on kRest instead would add a
    // key that unwinds the whole turn.
    json shocker1 =
        clip(1.2, false, json::array({curve(kTorso, "rotation", {{0, kRest}, {0.8, {0, 360, 0}}, {1.2, {0, 360, 0}}})}),
             json::array({event(0.5, "ShockerFun1")}));
    // The arms are held out from 0.4 to 1.0 and the event falls inside that hold, at 0.6. The next
    // clip follows the same plan: held from 0.5 to 1.2, event at 0.8.
    json shocker2 =
        clip(1.4, false,
             json::array({curve(kArmL, "rotation", {{0, kRest}, {0.4, {0, 0, -90}}, {1.0, {0, 0, -90}}, {1.4, kRest}}),
                          curve(kArmR, "rotation", {{0, kRest}, {0.4, {0, 0, 90}}, {1.0, {0, 0, 90}}, {1.4, kRest}})}),
             json::array({event(0.6, "ShockerFun2")}));
    json shocker3 = clip(
        1.6, false,
        json::array({curve(kArmL, "rotation", {{0, kRest}, {0.5, {-170, 0, 0}}, {1.2, {-170, 0, 0}}, {1.6, kRest}}),
                     curve(kArmR, "rotation", {{0, kRest}, {0.5, {-170, 0, 0}}, {1.2, {-170, 0, 0}}, {1.6, kRest}})}),
        json::array({event(0.8, "ShockerFun3")}));
    json hit =
        clip(0.3, false, json::array({curve(kTorso, "rotation", {{0, kRest}, {0.1, {-12, 0, 0}}, {0.3, kRest}})}));
    json die = clip(1.2, false, json::array({curve(kTorso, "rotation", {{0, kRest}, {1.0, {80, 0, 0}}})}));
    // In the water: leaning forward, arms sweeping in turn.
    json swim =
        clip(1.2, true,
             json::array({curve(kTorso, "rotation", {{0, {35, 0, 0}}, {1.2, {35, 0, 0}}}),
                          curve(kArmL, "rotation", {{0, {-150, 0, 0}}, {0.6, {10, 0, 0}}, {1.2, {-150, 0, 0}}}),
                          curve(kArmR, "rotation", {{0, {10, 0, 0}}, {0.6, {-150, 0, 0}}, {1.2, {10, 0, 0}}})}));

    // A trigger's condition names the parameter alone, where a bool adds "is" and a float
    // "greater" or "less".
    auto trigger = [](const std::string& p) { return json::array({json{{"param", p}}}); };
    // Only standing or walking robots start swimming: a dead one stays down.
    const json to_swim{
        {"to", "Swim"}, {"duration", 0.3}, {"conditions", json::array({json{{"param", "Swim"}, {"is", true}}})}};
    // Idle and Walk part at the same speed: 0.3 starts the walk, 0.1 ends it, and exactly 0.2
    // meets neither condition, so the state stays as it is. Swim leads back to Idle alone, so a
    // robot leaving the water at speed passes through Idle before Walk. The powers have no way to
    // Swim either; they reach it through Idle.
    json states = json::array(
        {state("Idle", idle,
               json::array({to_swim, json{{"to", "Walk"},
                                          {"duration", 0.2},
                                          {"conditions", json::array({json{{"param", "Speed"}, {"greater", 0.2}}})}}})),
         state("Walk", walk,
               json::array({to_swim, json{{"to", "Idle"},
                                          {"duration", 0.2},
                                          {"conditions", json::array({json{{"param", "Speed"}, {"less", 0.2}}})}}})),
         state("Fireball", fireball, back_to_idle()), state("Shocker", shocker, back_to_idle()),
         state("Shocker1", shocker1, back_to_idle()), state("Shocker2", shocker2, back_to_idle()),
         state("Shocker3", shocker3, back_to_idle()), state("Hit", hit, back_to_idle()), state("Dead", die),
         state("Swim", swim,
               json::array({json{{"to", "Idle"},
                                 {"duration", 0.3},
                                 {"conditions", json::array({json{{"param", "Swim"}, {"is", false}}})}}}))});
    json any = json::array();
    for (const char* p : {"Fireball", "Shocker", "Shocker1", "Shocker2", "Shocker3", "Hit"})
        any.push_back(json{{"to", p}, {"conditions", trigger(p)}});
    // Kept out of the loop because the state and its trigger have different names, Dead and Die.
    any.push_back(json{{"to", "Dead"}, {"conditions", trigger("Die")}});

    // With these defaults neither the walking nor the swimming condition holds, so a new robot
    // stays in Idle.
    json params = json::array({json{{"name", "Speed"}, {"type", "float"}, {"default", 0}},
                               json{{"name", "Grounded"}, {"type", "bool"}, {"default", true}},
                               json{{"name", "Swim"}, {"type", "bool"}, {"default", false}}});
    for (const char* p : {"Fireball", "Shocker", "Shocker1", "Shocker2", "Shocker3", "Hit", "Die"})
        params.push_back(json{{"name", p}, {"type", "trigger"}});
    return assets.controller(
        "Robot",
        json{{"parameters", params},
             {"layers",
              json::array({json{{"name", "Base"}, {"default", "Idle"}, {"states", states}, {"any_state", any}}})}});
}

// The transformation model holds a robot group and a car group. Folding
// tucks the limbs, tips the robot over and shrinks it while the car grows in
// its place; unfolding plays it back. Neither leaves its end pose, so the
// model shows a car (or a robot) until the director puts it away.
std::string transform_controller(Assets& assets) {
    // A hundredth rather than zero: a zero scale would leave a transform that cannot be inverted.
    const V3 one{1, 1, 1}, tiny{0.01, 0.01, 0.01};
    // The stages overlap: the arms are tucked by 0.6, the robot tips from 0.4 to 1.6 and shrinks
    // from 0.8 to 2.0, and the car grows from 1.2 to 2.2. Both are therefore in view for a while,
    // which covers the exchange.
    json fold = clip(2.4, false,
                     json::array({curve("Robot/" + joints::kArmL, "rotation", {{0, kRest}, {0.6, {-100, 0, 0}}}),
                                  curve("Robot/" + joints::kArmR, "rotation", {{0, kRest}, {0.6, {-100, 0, 0}}}),
                                  curve("Robot", "rotation", {{0, kRest}, {0.4, kRest}, {1.6, {80, 0, 0}}}),
                                  curve("Robot", "scale", {{0, one}, {0.8, one}, {2.0, tiny}}),
                                  curve("Car", "scale", {{0, tiny}, {1.2, tiny}, {2.2, one}}),
                                  curve("Car", "rotation", {{0, {0, -90, 0}}, {1.2, {0, -90, 0}}, {2.2, kRest}})}));
    // The first keys equal the last ones of Fold, so the two join without a jump; change them
    // together. The car is the exception to a plain reversal: it came in from -90 and leaves
    // towards 90, turning on in the same direction while it shrinks.
    json unfold = clip(
        2.2, false,
        json::array(
            {curve("Car", "scale", {{0, one}, {1.0, tiny}}), curve("Car", "rotation", {{0, kRest}, {1.0, {0, 90, 0}}}),
             curve("Robot", "scale", {{0, tiny}, {0.6, tiny}, {1.8, one}}),
             curve("Robot", "rotation", {{0, {80, 0, 0}}, {0.8, {80, 0, 0}}, {1.9, kRest}}),
             curve("Robot/" + joints::kArmL, "rotation", {{0, {-100, 0, 0}}, {1.6, {-100, 0, 0}}, {2.2, kRest}}),
             curve("Robot/" + joints::kArmR, "rotation", {{0, {-100, 0, 0}}, {1.6, {-100, 0, 0}}, {2.2, kRest}})}));
    // Stand is written by hand because state() always adds a clip, and this one has none.
    json states = json::array({json{{"name", "Stand"}}, state("Fold", fold), state("Unfold", unfold)});
    // These are bools, not triggers, and with both true both rules hold. Whoever sets one needs to
    // clear the other.
    json any =
        json::array({json{{"to", "Fold"}, {"conditions", json::array({json{{"param", "toCar"}, {"is", true}}})}},
                     json{{"to", "Unfold"}, {"conditions", json::array({json{{"param", "toRob"}, {"is", true}}})}}});
    return assets.controller(
        "TransformRig",
        json{{"parameters", json::array({json{{"name", "toCar"}, {"type", "bool"}, {"default", false}},
                                         json{{"name", "toRob"}, {"type", "bool"}, {"default", false}}})},
             {"layers",
              json::array({json{{"name", "Base"}, {"default", "Stand"}, {"states", states}, {"any_state", any}}})}});
}

}  // namespace

Animations build_animations(Assets& assets) {
    Animations a;
    a.robot = robot_controller(assets);
    a.transform = transform_controller(assets);
    // Grows past full size, to 1.05 at 0.3, and settles at 1. Depth stays at 1, since a flat panel
    // scales in width and height alone.
    a.hud_reveal = assets.clip(
        "HudReveal",
        clip(0.4, false,
             json::array({curve("", "scale", {{0, {0.6, 0.6, 1}}, {0.3, {1.05, 1.05, 1}}, {0.4, {1, 1, 1}}})})));
    a.pop_in = assets.clip(
        "PopIn", clip(0.3, false,
                      json::array({curve("", "scale", {{0, {0.2, 0.2, 1}}, {0.2, {1.1, 1.1, 1}}, {0.3, {1, 1, 1}}})})));
    // Ends at a thousandth and has no key back to full size, so showing the same element again
    // takes something that restores its scale, as the last keys of PopIn and HudReveal do.
    a.hide = assets.clip(
        "Hide", clip(0.2, false, json::array({curve("", "scale", {{0, {1, 1, 1}}, {0.2, {0.001, 0.001, 1}}})})));
    // The director plays this one by its name.
    a.power_notice = assets.clip_named("PowerAvailibility", clip(2.6, false,
                                                                 json::array({curve("", "scale",
                                                                                    {{0, {0.001, 0.001, 1}},
                                                                                     {0.2, {1.1, 1.1, 1}},
                                                                                     {0.3, {1, 1, 1}},
                                                                                     {2.2, {1, 1, 1}},
                                                                                     {2.6, {0.001, 0.001, 1}}})})));
    // Six seconds of boost, then the gauge's own behaviour ends it.
    a.nos_timer = assets.clip(
        "NosTimer", clip(6, false, json::array({curve("Fill", "scale", {{0, {1, 1, 1}}, {6, {0.001, 1, 1}}})}),
                         json::array({event(6, "_disableThisBtn")})));
    // One turn in 24 seconds, 15 degrees a second on average. The end, 360, is the same pose as
    // the start, so the loop has no seam.
    a.orbit = assets.clip("VictoryOrbit",
                          clip(24, true, json::array({curve("", "rotation", {{0, kRest}, {24, {0, 360, 0}}})})));
    // The wings mirror each other by opposite signs about z: 25 and -25 at the start, -20 and 20
    // at 0.6. Changing one side alone makes the flap lopsided.
    a.wing_flap = assets.clip(
        "WingFlap",
        clip(1.2, true,
             json::array({curve("WingL", "rotation", {{0, {0, 0, 25}}, {0.6, {0, 0, -20}}, {1.2, {0, 0, 25}}}),
                          curve("WingR", "rotation", {{0, {0, 0, -25}}, {0.6, {0, 0, 20}}, {1.2, {0, 0, -25}}})})));
    return a;
}

}  // namespace gen
