#pragma once
// A UI slider: a value between min and max (health bars, tuning sliders).
// Setting the value clamps it (and rounds it with whole_numbers) and, when it
// changed, calls the value-changed bindings with the new value, then the
// run-time callbacks. The slider places its fill and handle rectangles along
// its direction, so a bar shows the value through ordinary layout.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/reflect/binding.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class RectLayout;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    // Rounds the value, halves to the even neighbour.
    bool whole_numbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Bindings without a stored argument get the new value.
    std::vector<Binding> on_value_changed;
    StaticEvent<float> value_changed_listeners;
    // Stretched from the start to the value along the direction.
    Ref<RectLayout> fill_rect;
    // Anchored at the value.
    Ref<RectLayout> handle_rect;

    [[nodiscard]] float value() const;
    [[nodiscard]] float min_value() const { return min_; }
    [[nodiscard]] float max_value() const { return max_; }
    void set_value(float v);
    // Sets the value without calling anybody.
    void set_value_silently(float v);
    // Changing a bound re-clamps the value (and reports it when it moved).
    void set_min_value(float v);
    void set_max_value(float v);
    // The value as a fraction of the range (0 when the range is empty).
    [[nodiscard]] float normalized_value() const;
    void set_normalized_value(float n);

    std::uint64_t add_listener(std::function<void(float)> fn) {
        return value_changed_listeners.add(nullptr, std::move(fn));
    }
    std::uint64_t add_listener(Object* owner, std::function<void(float)> fn) {
        return value_changed_listeners.add(owner, std::move(fn));
    }
    void remove_listener(std::uint64_t token) { value_changed_listeners.remove(token); }
    void remove_all_listeners() { value_changed_listeners.clear(); }

    void awake() override;
    void on_destroy() override { value_changed_listeners.clear(); }

    [[nodiscard]] bool handles_drag() const override { return true; }
    void handle_pointer_down(Vec2 screen) override;
    void handle_drag(Vec2 screen, Vec2 delta) override;

    // The value a pointer at `screen` points to (the current value when the
    // slider is on no canvas).
    [[nodiscard]] float value_at(Vec2 screen) const;

    static void reflect(TypeBuilder<Slider>& t);

private:
    [[nodiscard]] float constrain(float v) const;
    void change(float v, bool notify);
    // `before`: the value listeners last saw.
    void change(float v, bool notify, float before);
    void place_visuals();
    [[nodiscard]] bool loading() const;

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace engine
