#pragma once
// A stat label: shows, every frame, the whole part of the saved float
// "_Txt" + `_tag` in the text on its own object.
#include <string>

#include "engine/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class showBarVal : public engine::Behaviour {
public:
    std::string _tag;

    void update() override;
    static void reflect(engine::TypeBuilder<showBarVal>& t);
};

}  // namespace game
