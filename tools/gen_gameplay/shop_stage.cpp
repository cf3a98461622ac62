// The shops' stage (see shop_stage.hpp).
#include "tools/gen_gameplay/shop_stage.hpp"

#include <cmath>
#include <stdexcept>

namespace gen::shop {

void stage(Node& panel, const std::string& name, V3 pos, V3 camera, V3 camera_euler, double fov,
           const std::string& texture, Assets& assets) {
    // The set, lights and camera all hang from this node, so their positions below are relative to
    // `pos` and the whole stage moves with it.
    Node& st = panel.child(name).at(pos);
    {
        MeshParts p;
        // The number after the size is an index into the material array given to put_on(): 0
        // floor, 1 wall, 2 light strips. Reordering that array recolours the parts.
        p.add("cylinder", {0, -0.3, 0}, {30, 0.5, 30}, 0);
        p.add("box", {0, 6, 9}, {40, 16, 0.5}, 1);
        // Seven upright strips, 4 apart, from x = -12 to 12. The wall's near face is at z = 9 -
        // 0.25 = 8.75, and a strip 0.1 deep centred on 8.7 ends exactly there, so it stands out
        // from the wall instead of sinking into it.
        for (int k = -3; k <= 3; ++k) p.add("box", {k * 4.0, 6, 8.7}, {0.25, 14, 0.1}, 2);
        p.add("box", {0, 0.6, 8.7}, {40, 0.2, 0.1}, 2);
        p.put_on(st.child("Set"), json::array({assets.material("ShopFloor", {0.12, 0.13, 0.17, 1}),
                                               assets.material("ShopWall", {0.07, 0.09, 0.16, 1}),
                                               assets.material("ShopStrip", {0.2, 0.55, 1, 1}, "unlit")}));
    }
    // The key and fill lights stand at z = -6, across the stand from the wall, while the rim light
    // at z = 5 lies between the two and catches edges from behind.
    st.child("KeyLight").at({-4, 8, -6}).rot({45, 30, 0}).add(
        "Light", json{{"type", "spot"},
                      {"color", col({1, 0.96, 0.9, 1})},
                      {"intensity", 2.2},
                      {"range", 30},
                      {"spot_angle", 60}});
    st.child("RimLight").at({3, 6, 5}).add(
        "Light", json{{"type", "point"}, {"color", col({0.4, 0.7, 1, 1})}, {"intensity", 1.6}, {"range", 14}});
    st.child("FillLight").at({6, 3, -6}).add(
        "Light", json{{"type", "point"}, {"color", col({1, 0.7, 0.45, 1})}, {"intensity", 0.8}, {"range", 16}});
    // Draws into the texture named by `texture`, so whatever shows the stage must use the same
    // name. The plain background colour fills what the set leaves open.
    st.child("StandCamera").at(camera).rot(camera_euler).add(
        "Camera", json{{"field_of_view", number(fov)},
                       {"near_clip", 0.3},
                       {"far_clip", 60},
                       {"clear_flags", "solid_color"},
                       {"background_color", col({0.04, 0.06, 0.12, 1})},
                       {"depth", -1},
                       {"target_texture", texture}});
}

Node& turntable(Node& entry, V3 pos, double radius, Assets& assets) {
    Node& t = entry.child("Turntable").at(pos);
    MeshParts p;
    p.add("cylinder", {0, 0.12, 0}, {radius * 2, 0.24, radius * 2}, 0);
    // A lower disc 0.3 wider than the main one, which leaves a glowing ring 0.15 wide round its
    // foot.
    p.add("cylinder", {0, 0.05, 0}, {radius * 2 + 0.3, 0.1, radius * 2 + 0.3}, 1);
    // A plain round disc would look still while turning; six bars, 60 degrees apart, make the
    // motion visible.
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979 / 3;
        // The yaw is negative because the angle here runs from +x towards +z, against the sense of
        // a positive turn about y; this keeps each bar's long side along the radius. With radius 2
        // and k = 1 the bar sits at x = 0.8, z = 1.39, turned -60. Its centre at 0.245 lets it
        // rise just above the disc's top at 0.24.
        p.add("box", {std::cos(a) * radius * 0.8, 0.245, std::sin(a) * radius * 0.8}, {0.5, 0.02, 0.12}, 1,
              {0, -k * 60.0, 0});
    }
    // The disc gets a child node of its own, while the tween goes on `t`, so anything later placed
    // under `t` turns together with the disc.
    p.put_on(t.child("Disc"), json::array({assets.material("ShopDisc", {0.2, 0.22, 0.28, 1}),
                                           assets.material("ShopGlow", {0.35, 0.85, 1, 1}, "unlit")}));
    // RotateBy (kind 2), looping (loop 1): a full turn every 12 s.
    t.add("Tween", json{{"kind", 2}, {"amount", vec(V3{0, 360, 0})}, {"duration", 12}, {"loop", 1}});
    return t;
}

void gun_model(Node& root, const ShopGun& g, Assets& assets) {
    // Every branch uses the same three material slots, bound in put_on() at the end: 0 takes the
    // gun's own colour, 1 dark metal, 2 the unlit glow. A branch may leave a slot unused, as the
    // pistol does with 2.
    MeshParts p;
    const V3 along{90, 0, 0};  // a cylinder lying along z
    if (g.model == "pistol") {
        p.add("box", {0, 0.1, 0.18}, {0.12, 0.14, 0.5}, 0);
        p.add("box", {0, -0.08, 0.02}, {0.1, 0.26, 0.12}, 1, {-15, 0, 0});
        // Once laid down by `along`, a cylinder's middle size is its length along z, and the other
        // two are its thickness.
        p.add("cylinder", {0, 0.12, 0.46}, {0.06, 0.1, 0.06}, 1, along);
    } else if (g.model == "rifle") {
        p.add("box", {0, 0.1, 0.3}, {0.12, 0.16, 0.9}, 0);
        p.add("box", {0, 0.05, -0.3}, {0.1, 0.2, 0.4}, 1);
        p.add("cylinder", {0, 0.12, 1.0}, {0.06, 0.5, 0.06}, 1, along);
        p.add("cylinder", {0, 0.25, 0.3}, {0.08, 0.3, 0.08}, 2, along);
        p.add("box", {0, -0.1, 0.35}, {0.08, 0.22, 0.1}, 1);
    } else if (g.model == "shotgun") {
        p.add("box", {0, 0.08, 0.2}, {0.16, 0.18, 0.6}, 0);
        // Centres 0.045 either side of the middle with a thickness of 0.09 make the two barrels
        // touch at x = 0.
        p.add("cylinder", {-0.045, 0.14, 0.85}, {0.09, 0.45, 0.09}, 1, along);
        p.add("cylinder", {0.045, 0.14, 0.85}, {0.09, 0.45, 0.09}, 1, along);
        p.add("box", {0, 0.03, 0.7}, {0.14, 0.1, 0.3}, 2);
        p.add("box", {0, 0.0, -0.3}, {0.12, 0.22, 0.45}, 1);
    } else if (g.model == "cannon") {
        p.add("cylinder", {0, 0.15, 0.5}, {0.3, 0.6, 0.3}, 0, along);
        p.add("cylinder", {0, 0.15, 1.15}, {0.36, 0.08, 0.36}, 2, along);
        p.add("box", {0, 0.1, -0.2}, {0.34, 0.34, 0.4}, 1);
        p.add("box", {0, -0.12, 0.1}, {0.1, 0.24, 0.1}, 1);
    } else if (g.model == "minigun") {
        // Six barrels on a circle of radius 0.09 round the axis at y = 0.15. Neighbours are 0.09
        // apart and 0.06 thick, leaving gaps of 0.03, and the outermost point, 0.12 from the axis,
        // stays within the collar's radius of 0.15.
        for (int k = 0; k < 6; ++k) {
            const double a = k * 3.14159265358979 / 3;
            p.add("cylinder", {std::cos(a) * 0.09, 0.15 + std::sin(a) * 0.09, 0.75}, {0.06, 0.5, 0.06}, 1, along);
        }
        p.add("cylinder", {0, 0.15, 0.35}, {0.3, 0.1, 0.3}, 2, along);
        p.add("box", {0, 0.15, 0.05}, {0.3, 0.3, 0.45}, 0);
        p.add("box", {0, 0.36, 0.05}, {0.06, 0.12, 0.3}, 1);
    } else if (g.model == "launcher") {
        p.add("cylinder", {0, 0.22, 0.35}, {0.28, 0.8, 0.28}, 0, along);
        p.add("cylinder", {0, 0.22, 1.15}, {0.32, 0.05, 0.32}, 2, along);
        // The sight is off to one side: its inner face at x = 0.18 - 0.04 = 0.14 meets the side of
        // the tube, whose radius is 0.14.
        p.add("box", {0.18, 0.32, 0.4}, {0.08, 0.12, 0.25}, 1);
        p.add("box", {0, -0.02, 0.15}, {0.1, 0.24, 0.12}, 1);
    } else {
        // shop_tables() accepts just the six names above, so this is reached when a name is added
        // to its list without a branch here, and it stops the build of the model instead of
        // leaving an empty gun.
        throw std::logic_error("no gun model \"" + g.model + "\"");
    }
    p.put_on(root, json::array({assets.material("Gun" + g.model, g.color),
                                assets.material("GunMetal", {0.16, 0.17, 0.2, 1}),
                                assets.material("GunGlow", {1, 0.55, 0.2, 1}, "unlit")}));
}

}  // namespace gen::shop
