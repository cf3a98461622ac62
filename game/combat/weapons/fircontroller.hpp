#pragma once
// A flame thrower's flame, switched by animation events: oNfIRE shows it for
// 2 seconds from the latest call, offfIRE puts it out at once.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class FIRCONTROLLER : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fIRE;

    static constexpr double kFlameTime = 2;

    void oNfIRE();
    void offfIRE();
    engine::Sequence OffFire();

    static void reflect(engine::TypeBuilder<FIRCONTROLLER>& t);
};

}  // namespace game
