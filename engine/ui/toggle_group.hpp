#pragma once
// A toggle group: the toggles that name it (while they are enabled) keep at
// most one of them on, like radio buttons. Unless switching off is allowed,
// the group also keeps one on: when it starts with none on, the first of its
// toggles turns on.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allow_switch_off = false;

    // The enabled toggles of the group, in the order they joined.
    [[nodiscard]] std::vector<Toggle*> toggles() const;
    // Those of them that are on.
    [[nodiscard]] std::vector<Toggle*> active_toggles() const;
    [[nodiscard]] bool any_toggles_on() const { return !active_toggles().empty(); }
    // Turns every toggle off (reporting each), whatever allow_switch_off says.
    void set_all_toggles_off();

    void start() override;

    static void reflect(TypeBuilder<ToggleGroup>& t);

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(const Toggle& t);
    // `t` turned on: the others turn off.
    void turned_on(const Toggle& t);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
