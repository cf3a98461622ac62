#pragma once
// A loading panel: when shown, it loads its scene over the next frames and
// fills its bar (if it has one) with the load's progress.
#include <string>

#include "engine/core/component.hpp"
#include "engine/sched/sequence.hpp"
#include "engine/ui/slider.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class loadingScene : public engine::Behaviour {
public:
    std::string name;  // the scene to load; nothing loads while it is empty
    engine::Ref<engine::Slider> bar;  // optional: filled with the load's progress

    void on_enable() override;
    void on_disable() override;

    engine::Sequence LoadScene();

    static void reflect(engine::TypeBuilder<loadingScene>& t);

private:
    void show(float progress);
};

}  // namespace game
