#pragma once
// Breaks its own object into flying pieces as it starts (a wreck that
// arrives already blowing apart).
#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Explodes : public engine::Behaviour {
public:
    void start() override;

    static void reflect(engine::TypeBuilder<Explodes>& t);
};

}  // namespace game
