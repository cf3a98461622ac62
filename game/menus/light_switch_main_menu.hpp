#pragma once
// A menu decoration: two lights of the backdrop take turns, `duration`
// seconds of real time each, while the object is enabled.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class light_switch_main_menu : public engine::Behaviour {
public:
    double duration = 1;
    std::vector<engine::Ref<engine::GameObject>> theLight;  // two
    int i = 0;  // run time: the light on

    void on_enable() override;
    void on_disable() override;
    engine::Sequence Switch();

    static void reflect(engine::TypeBuilder<light_switch_main_menu>& t);

private:
    void show(int k);
};

}  // namespace game
