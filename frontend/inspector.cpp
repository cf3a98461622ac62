/*
 * Draws the developer panels as Dear ImGui windows, rebuilt from the live world on each call.
 * draw() opens five windows and hands each to its own method; a click in the hierarchy sets
 * selected_, which details() reads later in the same call. From there details() walks the object's
 * components and field() shows one registered field, writing an edit back through the field's
 * setter and keeping any refusal text in error_. Pausing and stepping go out through FrameControl,
 * which the caller's frame loop has to act on. draw_help_overlay() stands apart and shares no
 * state with the inspector.
 */
#include "frontend/inspector.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "frontend/frame_stats.hpp"
#include "frontend/window_keys.hpp"

namespace frontend {

namespace {

ImVec4 log_colour(engine::LogLevel l) {
    switch (l) {
        case engine::LogLevel::Warning: return {1.0f, 0.8f, 0.3f, 1};
        case engine::LogLevel::Error: return {1.0f, 0.4f, 0.4f, 1};
        default: return {0.85f, 0.85f, 0.85f, 1};
    }
}

// The type and its registered bases, base first, so inherited fields lead.
std::vector<const engine::TypeInfo*> type_chain(const engine::TypeInfo* t) {
    // Collected from the type up to its root and then reversed. A null type gives an empty list,
    // which details() relies on for components without a registered type.
    std::vector<const engine::TypeInfo*> out;
    for (; t; t = t->base) out.push_back(t);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// The positions and sizes are first-use defaults, so windows the user has moved stay where they
// were put. Begin returns false for a collapsed window, and its contents are then skipped, but
// ImGui wants End after every Begin whatever it returned; that is why End stands outside each if.
void Inspector::draw(engine::World& world, FrameControl& control, const WindowFigures& figures) {
    ImGuiIO& io = ImGui::GetIO();
    const float w = io.DisplaySize.x, h = io.DisplaySize.y;
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, h * 0.6f}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Hierarchy")) hierarchy(world);
    ImGui::End();

    // 388 is the 380 width plus a margin of 8: on a 1280 by 720 display the window runs from x 892
    // to 1272 and from y 8 to 440.
    ImGui::SetNextWindowPos({w - 388, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, h * 0.6f}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) details(world);
    ImGui::End();

    ImGui::SetNextWindowPos({8, h * 0.6f + 16}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, h * 0.4f - 24}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Time")) time_panel(world, control, figures);
    ImGui::End();

    // The lower row starts 8 pixels under the upper one and ends 8 above the bottom edge: at
    // height 720 it takes y 448 to 712.
    ImGui::SetNextWindowPos({w - 388, h * 0.6f + 16}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, h * 0.4f - 24}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) frame_panel(world, figures);
    ImGui::End();

    // The log starts right of the 300 wide Time window and runs to 8 pixels from the right edge,
    // so it shares that corner with the Frame window, which begins collapsed to its title bar.
    ImGui::SetNextWindowPos({316, h * 0.6f + 16}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({w - 324, h * 0.4f - 24}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) log_panel(world);
    ImGui::End();
}

void Inspector::hierarchy(engine::World& world) {
    ImGui::TextDisabled("%s", world.active_scene().empty() ? "(no scene)" : world.active_scene().c_str());
    ImGui::Separator();
    // A copy: toggling an object may change the list under us.
    std::vector<engine::GameObject*> roots = world.roots();
    // The destroyed flag is tested as each object is reached, not when the copy is made, so an
    // object destroyed by an earlier toggle in this loop is passed over.
    for (engine::GameObject* g : roots)
        if (!g->is_destroyed()) node(*g);
}

void Inspector::node(engine::GameObject& g) {
    // The checkbox and tree node use the same labels for every object; the instance id on the ID
    // stack is what keeps their ImGui state apart.
    ImGui::PushID(static_cast<int>(g.instance_id()));
    bool active = g.active_self();
    if (ImGui::Checkbox("##active", &active)) g.set_active(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (g.transform().child_count() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &g) flags |= ImGuiTreeNodeFlags_Selected;
    // The checkbox shows the object's own flag, the text colour the combined one: an object
    // switched on under an inactive parent is ticked but grey. Nothing between the two tests
    // changes the flag, so push and pop stay paired.
    if (!g.active_in_hierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    bool open = ImGui::TreeNodeEx("##node", flags, "%s", g.name().c_str());
    if (!g.active_in_hierarchy()) ImGui::PopStyleColor();
    // Both queries refer to the tree node, the last item submitted, so they must directly follow
    // it. A click on the arrow only opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &g;
    if (open) {
        // Copied for the same reason as the roots: the recursive call may toggle a child. TreePop
        // belongs only to a node that reported itself open.
        std::vector<engine::Transform*> kids = g.transform().children();
        for (engine::Transform* t : kids)
            if (!t->game_object().is_destroyed()) node(t->game_object());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::details(engine::World& /*world*/) {
    engine::GameObject* g = selected_.get();
    if (!g) {
        ImGui::TextDisabled("Pick an object in the hierarchy.");
        return;
    }
    ImGui::Text("%s", g->path().c_str());
    bool active = g->active_self();
    if (ImGui::Checkbox("active", &active)) g->set_active(active);
    ImGui::SameLine();
    ImGui::TextDisabled("tag %s, layer %d", g->tag().c_str(), g->layer());
    // Holds the outcome of the latest field write: a refused value leaves its message here over
    // the following frames, and the next accepted one clears it.
    if (!error_.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", error_.c_str());
    ImGui::Separator();
    std::vector<engine::Component*> comps;
    for (auto& c : g->components())
        if (!c->is_destroyed()) comps.push_back(c.get());
    for (engine::Component* c : comps) {
        // The component's address serves as the ID, so two components of the same type on one
        // object keep separate headers and widgets.
        ImGui::PushID(c);
        std::string title = c->type() ? c->type()->name : "(unregistered component)";
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const engine::TypeInfo* t : type_chain(c->type()))
                for (const engine::FieldInfo& f : t->fields) field(*c, f);
        }
        ImGui::PopID();
    }
}

// Shows one field with the widget for its value's kind. The value is read anew on each draw and
// edited as a local copy; changed stays empty unless the widget reports an edit, so a field that
// is merely displayed is never written.
void Inspector::field(engine::Component& c, const engine::FieldInfo& f) {
    using K = engine::Value::Kind;
    ImGui::PushID(f.name.c_str());
    engine::Value v = f.get(c);
    const char* label = f.name.c_str();
    std::optional<engine::Value> changed;
    if (f.read_only) ImGui::BeginDisabled();
    switch (v.kind()) {
        case K::Bool: {
            bool b = v.as_bool();
            if (ImGui::Checkbox(label, &b)) changed = engine::Value(b);
            break;
        }
        case K::Int: {
            // The drag widget holds an int while the value has 64 bits, so it is clamped for
            // display: 5000000000 shows as 2147483647, and an edit then starts from that number.
            int i = static_cast<int>(std::clamp<std::int64_t>(v.as_int(), INT32_MIN, INT32_MAX));
            if (ImGui::DragInt(label, &i, 0.2f)) changed = engine::Value(i);
            break;
        }
        case K::Float: {
            float x = static_cast<float>(v.as_number());
            if (ImGui::DragFloat(label, &x, 0.05f)) changed = engine::Value(x);
            break;
        }
        case K::String: {
            std::string s = v.as_string();
            if (ImGui::InputText(label, &s)) changed = engine::Value(s);
            break;
        }
        case K::Vec2: {
            engine::Vec2 p = v.as_vec2();
            float a[2] = {p.x, p.y};
            if (ImGui::DragFloat2(label, a, 0.05f)) changed = engine::Value(engine::Vec2{a[0], a[1]});
            break;
        }
        case K::Vec3: {
            engine::Vec3 p = v.as_vec3();
            float a[3] = {p.x, p.y, p.z};
            if (ImGui::DragFloat3(label, a, 0.05f)) changed = engine::Value(engine::Vec3{a[0], a[1], a[2]});
            break;
        }
        case K::Quat: {
            // Shown and written as Euler degrees, as scene files write rotations.
            engine::Vec3 e = v.as_quat().euler_angles();
            // The edit goes to the setter as a Vec3 of degrees, not as a Quat, so the setter of a
            // rotation field has to take that kind.
            float a[3] = {e.x, e.y, e.z};
            if (ImGui::DragFloat3(label, a, 0.5f)) changed = engine::Value(engine::Vec3{a[0], a[1], a[2]});
            break;
        }
        case K::Color: {
            engine::Color col = v.as_color();
            float a[4] = {col.r, col.g, col.b, col.a};
            if (ImGui::ColorEdit4(label, a, ImGuiColorEditFlags_Float)) changed = engine::Value(engine::Color{a[0], a[1], a[2], a[3]});
            break;
        }
        case K::List: {
            const auto& list = v.as_list();
            // The fixed "##list" ID keeps the node open when the element count in its visible
            // label changes. Elements are shown as text and cannot be edited here.
            if (ImGui::TreeNode("##list", "%s [%zu]", label, list.size())) {
                for (std::size_t i = 0; i < list.size(); ++i) ImGui::BulletText("%s", list[i].to_text().c_str());
                ImGui::TreePop();
            }
            break;
        }
        default:
            // References and assets: what they point at, by path or name.
            ImGui::LabelText(label, "%s", v.to_text().c_str());
            break;
    }
    if (f.read_only) ImGui::EndDisabled();
    // The setter answers with an empty string on success; other text is the reason for refusal and
    // gets the field's name in front.
    if (changed && !f.read_only) {
        std::string err = f.set(c, *changed);
        error_ = err.empty() ? std::string() : f.name + ": " + err;
    }
    ImGui::PopID();
}

void Inspector::time_panel(engine::World& world, FrameControl& control, const WindowFigures& figures) {
    const engine::Time& t = world.time();
    ImGui::Text("frame %lld   %.2f s (real %.2f s)", static_cast<long long>(t.frame), t.now, t.real_now);
    ImGui::Text("%.0f fps, %d draw calls (%d renderers), %zu objects", figures.fps, figures.draw_calls,
                figures.renderers, world.object_count());
    // The slider moves a float copy, and the world is told only when it reports a change.
    float scale = static_cast<float>(t.scale);
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) world.set_time_scale(scale);
    if (ImGui::Button("0")) world.set_time_scale(0);
    ImGui::SameLine();
    if (ImGui::Button("0.25")) world.set_time_scale(0.25);
    ImGui::SameLine();
    if (ImGui::Button("1")) world.set_time_scale(1);
    ImGui::SameLine();
    if (ImGui::Button("2")) world.set_time_scale(2);
    ImGui::Separator();
    // Pausing stops the frame loop itself (real time too), unlike time scale 0.
    ImGui::Checkbox("pause", &control.paused);
    ImGui::SameLine();
    // The checkbox above may have just changed paused, but the button sets only step_once, so both
    // tests see the same value and Begin and End stay paired.
    if (!control.paused) ImGui::BeginDisabled();
    if (ImGui::Button("step one frame")) control.step_once = true;
    if (!control.paused) ImGui::EndDisabled();
}

void Inspector::frame_panel(engine::World& world, const WindowFigures& figures) {
    const engine::FrameProfile& p = world.profile();
    // The zero test also protects the division by the frame count below.
    if (!figures.profiling || p.frames() == 0) {
        ImGui::TextDisabled("no frames measured yet");
        return;
    }
    ImGui::Text("%lld frames, %.2f ms per frame on average (drawing waits for the driver)",
                static_cast<long long>(p.frames()), static_cast<double>(p.total_ns()) / 1e6 / static_cast<double>(p.frames()));
    if (ImGui::BeginTable("sections", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_ScrollY)) {
        ImGui::TableSetupColumn("section");
        ImGui::TableSetupColumn("last ms");
        ImGui::TableSetupColumn("mean ms");
        ImGui::TableSetupColumn("max ms");
        ImGui::TableHeadersRow();
        // The rows come sorted by mean time, largest first, so a section can change its place as
        // the averages move.
        for (const ProfileRow& r : profile_rows(p)) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(r.name.c_str());
            ImGui::TableSetColumnIndex(1);
            ImGui::Text("%.3f", r.last_ms);
            ImGui::TableSetColumnIndex(2);
            ImGui::Text("%.3f", r.mean_ms);
            ImGui::TableSetColumnIndex(3);
            ImGui::Text("%.3f", r.max_ms);
        }
        ImGui::EndTable();
    }
}

void Inspector::log_panel(engine::World& world) {
    if (ImGui::Button("clear")) world.log().clear();
    ImGui::SameLine();
    ImGui::Checkbox("follow", &follow_log_);
    ImGui::Separator();
    ImGui::BeginChild("lines");
    // Taken after the clear button has been handled, so the count given to the clipper matches the
    // lines as they are now.
    const auto& lines = world.log().lines();
    ImGuiListClipper clip;
    clip.Begin(static_cast<int>(lines.size()));
    // The clipper yields just the index range in view, so a long log costs only its visible rows.
    while (clip.Step())
        for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i) {
            const engine::LogLine& l = lines[static_cast<std::size_t>(i)];
            ImGui::TextColored(log_colour(l.level), "%6lld  %s", static_cast<long long>(l.frame), l.text.c_str());
        }
    // Scrolls to the end only when the line count differs from the last draw, which leaves the
    // user free to scroll back while nothing new arrives.
    if (follow_log_ && lines.size() != seen_lines_) ImGui::SetScrollHereY(1.0f);
    seen_lines_ = lines.size();
    ImGui::EndChild();
}

void draw_help_overlay(bool* open) {
    ImGuiIO& io = ImGui::GetIO();
    // The pivot of 0.5, 0.5 puts the window's middle, not its corner, at the display's centre,
    // whatever size auto-resize gives it.
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowBgAlpha(0.85f);
    // ImGui adds a close button for a non-null open and clears the flag when it is pressed.
    if (ImGui::Begin("Keys", open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse)) {
        if (ImGui::BeginTable("keys", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
            for (const HelpLine& l : help_lines()) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(l.keys.c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::TextUnformatted(l.action.c_str());
            }
            ImGui::EndTable();
        }
        ImGui::TextDisabled("Touch and mouse press on-screen buttons.");
    }
    ImGui::End();
}

}  // namespace frontend
