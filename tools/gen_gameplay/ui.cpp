/*
 * Builds UI nodes under a given parent and describes their components as JSON. A plain element
 * gets its child node and RectLayout first; the other builders add an Image, Text, Button or
 * Slider to it, and compound widgets nest further nodes inside. The new node is returned, so a
 * caller can add more to it.
 */
#include "tools/gen_gameplay/ui.hpp"

namespace gen::ui {

// With both anchors on one point, the size is absolute and does not follow the parent's.
Rect at(V2 anchor, V2 pos, V2 size) { return Rect{anchor, anchor, {0.5, 0.5}, pos, size}; }

// The anchors span the parent, so the size is a difference from the parent's size: a margin of 6
// gives -12 on both axes, 6 off each side.
Rect fill(double margin) { return Rect{{0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {-2 * margin, -2 * margin}}; }

Node& element(Node& parent, const std::string& name, const Rect& r) {
    Node& n = parent.child(name);
    // Only what differs from the layout's defaults (centred, 100 x 100): the
    // scene is large and every value costs load time.
    const V2 centre{0.5, 0.5};
    // A default json is null; this way a Rect with only default values still writes an empty
    // object.
    json f = json::object();
    if (r.anchor_min != centre) f["anchor_min"] = vec(r.anchor_min);
    if (r.anchor_max != centre) f["anchor_max"] = vec(r.anchor_max);
    if (r.pivot != centre) f["pivot"] = vec(r.pivot);
    if (r.pos != V2{0, 0}) f["anchored_position"] = vec(r.pos);
    if (r.size != V2{100, 100}) f["size_delta"] = vec(r.size);
    n.add("RectLayout", std::move(f));
    return n;
}

Node& sliced(Node& parent, const std::string& name, const Rect& r, const std::string& sprite, const C4& tint,
             double thickness) {
    Node& n = element(parent, name, r);
    json f{{"sprite", sprite}, {"image_type", 1}};
    if (tint != C4{1, 1, 1, 1}) f["color"] = col(tint);
    if (thickness != 1) f["pixels_per_unit_multiplier"] = number(thickness);
    n.add("Image", std::move(f));
    return n;
}

Node& image(Node& parent, const std::string& name, const Rect& r, const C4& color, const std::string& sprite) {
    Node& n = element(parent, name, r);
    json f = json::object();
    if (!sprite.empty()) f["sprite"] = sprite;
    if (color != C4{1, 1, 1, 1}) f["color"] = col(color);
    n.add("Image", std::move(f));
    return n;
}

Node& text(Node& parent, const std::string& name, const Rect& r, const std::string& s, double size, const C4& color,
           Align align) {
    Node& n = element(parent, name, r);
    json f{{"text", s}, {"font_size", number(size)}};
    // Written as the enum's number, from 0 for UpperLeft to 8 for LowerRight, so reordering Align
    // would change the output.
    if (align != MiddleCenter) f["alignment"] = static_cast<int>(align);
    if (color != C4{1, 1, 1, 1}) f["color"] = col(color);
    n.add("Text", std::move(f));
    return n;
}

Node& button(Node& parent, const std::string& name, const Rect& r, const C4& color, const std::string& caption,
             json on_click, double caption_size) {
    Node& n = image(parent, name, r, color);
    json f = json::object();
    // An empty value, null included, leaves the key out; the Button is still added.
    if (!on_click.empty()) f["on_click"] = std::move(on_click);
    n.add("Button", std::move(f));
    // An empty caption creates no Label child.
    if (!caption.empty()) text(n, "Label", fill(6), caption, caption_size);
    return n;
}

Node& slider(Node& parent, const std::string& name, const Rect& r, double max, double value, const C4& fill_color) {
    Node& n = element(parent, name, r);
    image(n, "Background", fill(), {0.08, 0.08, 0.1, 0.75});
    // Created before the Slider component, whose fill_rect has to refer to it.
    Node& f = image(n, "Fill", fill(3), fill_color);
    // The bound comes first: a value written before it would be clamped to the default range.
    n.add("Slider", json{{"interactable", false},
                         {"min", 0},
                         {"max", number(max)},
                         {"value", number(value)},
                         {"fill_rect", ref(f)}});
    return n;
}

}  // namespace gen::ui
