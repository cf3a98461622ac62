#pragma once
// A HUD stat bar: its image is filled to the saved float named by `_tag`
// (a value already between 0 and 1).
#include <string>

#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class healthBarFiller : public engine::Behaviour {
public:
    // The settings key the bar shows.
    std::string _tag;

    void update() override;

    static void reflect(engine::TypeBuilder<healthBarFiller>& t);
};

}  // namespace game
