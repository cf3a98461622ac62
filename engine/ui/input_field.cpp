/*
 * Holds the text of an input field and decides which characters get into it. Text set by code or
 * typed goes through one filter, and if the result differs it is stored, shown and reported. While
 * the world is still being built, text is stored as it comes and filtered on awake. Which field is
 * being edited is not kept in the field but in the UI system's single focus reference, so at most
 * one field per system has the keyboard; the world-level functions pass input to that one.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// Bytes of the UTF-8 character starting with `lead` (1 for stray bytes, so
// broken text still advances).
std::size_t char_bytes(unsigned char lead) {
    // Tested from the longest lead down; continuation bytes and values from 0xF8 up count as 1.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += char_bytes(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}
}  // namespace

bool InputField::loading() const { return game_object().world().building(); }

std::string InputField::accept(std::string current, std::string_view chars) const {
    std::size_t count = char_count(current);
    for (std::size_t i = 0; i < chars.size();) {
        // A character cut off at the end of the input keeps only the bytes that are there.
        std::size_t n = std::min(char_bytes(static_cast<unsigned char>(chars[i])), chars.size() - i);
        std::string_view ch = chars.substr(i, n);
        i += n;
        // Rejected characters use up none of the limit: with a limit of 3, "a1b2c3d" as an integer
        // gives "123".
        if (character_limit > 0 && count >= static_cast<std::size_t>(character_limit)) break;
        // The first byte decides for the whole character. The Standard test compares it unsigned,
        // because the lead of a multi-byte character can be negative as a plain char and would
        // fail.
        char c = ch[0];
        bool ok = true;
        switch (content_type) {
            case InputContentType::Standard:
                // One line: no line breaks, tabs or other control characters.
                ok = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
                break;
            case InputContentType::IntegerNumber:
                // A minus is taken only as the very first character, so "1-2" becomes "12".
                ok = (c >= '0' && c <= '9') || (c == '-' && current.empty());
                break;
            case InputContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
                     (c == '.' && current.find('.') == std::string::npos);
                break;
        }
        if (!ok) continue;
        current.append(ch);
        ++count;
    }
    return current;
}

void InputField::set_text(std::string_view s) {
    if (loading()) {
        // The limit and type may come after the text; awake applies them.
        text_ = std::string(s);
        return;
    }
    std::string next = accept({}, s);
    // Equal text reports nothing, which also lets a handler write the same text back without
    // looping.
    if (next == text_) return;
    text_ = std::move(next);
    changed();
}

// Expects text_ to hold the new text already. The display is updated first, so bindings and then
// listeners run with the new text on show.
void InputField::changed() {
    show();
    ui::invoke_with_value(on_value_changed, Value(text_));
    value_changed_listeners.raise(text_);
}

void InputField::show() {
    if (Text* t = text_display.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

bool InputField::is_editing() const {
    auto* sys = game_object().world().find_system<UiSystem>();
    return sys && sys->focused.get() == this;
}

void InputField::begin_edit() {
    if (!is_interactable()) return;
    auto& sys = game_object().world().system<UiSystem>();
    // The other field makes its end-edit report before this one takes the focus.
    if (InputField* other = sys.focused.get(); other && other != this) other->end_edit();
    sys.focused = this;
}

void InputField::end_edit() {
    if (!is_editing()) return;
    // Focus is dropped before the reports, so a handler that calls end_edit again finds nothing to
    // end, and one that starts another edit does not have it undone.
    game_object().world().system<UiSystem>().focused = nullptr;
    ui::invoke_with_value(on_end_edit, Value(text_));
    end_edit_listeners.raise(text_);
}

void InputField::type_text(std::string_view chars) {
    if (!is_interactable()) return;
    std::string next = accept(text_, chars);
    if (next == text_) return;
    text_ = std::move(next);
    changed();
}

void InputField::backspace() {
    if (!is_interactable() || text_.empty()) return;
    // For a last character with bytes C3 A9, the loop steps from A9 back to C3 and both are
    // erased.
    std::size_t i = text_.size() - 1;
    // Back over continuation bytes to the start of the last character.
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    changed();
}

void InputField::awake() {
    // Filters what loading stored unchecked, then only shows it, so no handler hears of a change
    // at start.
    text_ = accept({}, text_);
    show();
}

void InputField::on_disable() {
    // A hidden field lets go of the keyboard without reporting an edit: the
    // panel that hid it reads the text itself.
    if (auto* sys = game_object().world().find_system<UiSystem>(); sys && sys->focused.get() == this)
        sys->focused = nullptr;
}

void InputField::on_destroy() {
    value_changed_listeners.clear();
    end_edit_listeners.clear();
}

void InputField::handle_pointer_down(Vec2) { begin_edit(); }

void InputField::reflect(TypeBuilder<InputField>& t) {
    t.field<bool>("interactable", &InputField::interactable);
    t.field("content_type", &InputField::content_type);
    t.field("character_limit", &InputField::character_limit);
    // Goes through set_text, so a write during loading waits for awake and a later one is filtered
    // and reported.
    t.property<std::string>(
        "text", [](const InputField& f) { return f.text(); }, [](InputField& f, std::string s) { f.set_text(s); });
    t.field("on_value_changed", &InputField::on_value_changed);
    t.field("on_end_edit", &InputField::on_end_edit);
    t.field("text_display", &InputField::text_display);
    t.field("placeholder", &InputField::placeholder);
}

namespace ui {

InputField* focused_input(World& world) {
    auto* sys = world.find_system<UiSystem>();
    return sys ? sys->focused.get() : nullptr;
}

// True means a field was being edited, not that its text changed: one that is full or not
// interactable still gives true.
bool type_text(World& world, std::string_view chars) {
    InputField* f = focused_input(world);
    if (!f) return false;
    f->type_text(chars);
    return true;
}

bool backspace(World& world) {
    InputField* f = focused_input(world);
    if (!f) return false;
    f->backspace();
    return true;
}

bool submit(World& world) {
    InputField* f = focused_input(world);
    if (!f) return false;
    f->end_edit();
    return true;
}

}  // namespace ui

}  // namespace engine
