#pragma once
// A one-line text input (the player's name). Text set or typed is filtered by
// the content type and cut to the character limit, counted in characters,
// not bytes. Editing starts when the field is pressed and ends when the
// pointer goes down elsewhere, on submit, or by end_edit(); the end-edit
// bindings then get the text.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Text;
class Graphic;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable {
public:
    InputContentType content_type = InputContentType::Standard;
    // 0: no limit.
    int character_limit = 0;
    // Bindings without a stored argument get the text.
    std::vector<Binding> on_value_changed;
    std::vector<Binding> on_end_edit;
    StaticEvent<std::string> value_changed_listeners;
    StaticEvent<std::string> end_edit_listeners;
    // Shows the text; kept up to date by the field.
    Ref<Text> text_display;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Filters and cuts `s`, then reports the change.
    void set_text(std::string_view s);

    [[nodiscard]] bool is_editing() const;
    // Takes the keyboard (when interactable); a field being edited elsewhere
    // ends its edit first.
    void begin_edit();
    // Return with the keyboard focus here starts editing.
    bool submit() override {
        begin_edit();
        return is_editing();
    }
    // Gives the keyboard back and reports the text to the end-edit
    // listeners; nothing when the field was not being edited.
    void end_edit();
    // Typing: each character is appended if the content type and the limit
    // allow it. Works whenever the field is interactable; the world-level
    // ui::type_text sends keyboard input to the field being edited.
    void type_text(std::string_view chars);
    // Removes the last character.
    void backspace();

    void awake() override;
    void on_disable() override;
    void on_destroy() override;

    void handle_pointer_down(Vec2 screen) override;

    static void reflect(TypeBuilder<InputField>& t);

private:
    // The longest acceptable text made of `current` followed by `chars`.
    [[nodiscard]] std::string accept(std::string current, std::string_view chars) const;
    void changed();
    void show();
    [[nodiscard]] bool loading() const;

    std::string text_;
};

namespace ui {

// The field being edited, if any.
[[nodiscard]] InputField* focused_input(World& world);
// Keyboard text for the field being edited; false when there is none.
bool type_text(World& world, std::string_view chars);
bool backspace(World& world);
// Enter: ends the edit of the field being edited.
bool submit(World& world);

}  // namespace ui

}  // namespace engine
