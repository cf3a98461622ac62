#pragma once
// Ends a nitrous run: lets go of the boost and hands the pickups back to the
// director, which shows them again and hides the nitrous button.
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class nosController;
class mycontroller;

class funController : public engine::Behaviour {
public:
    engine::Ref<nosController> _nos;
    engine::Ref<mycontroller> _controller;

    void _disableThisBtn();

    static void reflect(engine::TypeBuilder<funController>& t);
};

}  // namespace game
