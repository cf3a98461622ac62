#pragma once
// A menu decoration: the cut scene's animation events move each of its
// pieces (`cutScenes[k]`) to its next mark (`transforms[k]`).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LiveMenuCamera : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> cutScenes;
    std::vector<engine::Ref<engine::Transform>> transforms;  // six marks

    void FirstPos() { move(0); }
    void SecondPos() { move(1); }
    void ThirdPos() { move(2); }
    void ForuthPos() { move(3); }
    void FifthPos() { move(4); }
    void SixthPos() { move(5); }

    static void reflect(engine::TypeBuilder<LiveMenuCamera>& t);

private:
    void move(std::size_t k);
};

}  // namespace game
