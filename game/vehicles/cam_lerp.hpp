#pragma once
// A camera tour: the camera glides from stop to stop of `points`. Each frame
// it closes the share `t` of what is left of the way to the current stop, so
// it moves fast at first and eases in; `t` grows by the frame time over
// `time2reach` and from 1 on the camera sits on the stop.
//
// Before its first frame it waits `times[0]` seconds and moves on to the
// next stop, then `times[1]` seconds and moves on again (never past the
// last). The scene's next and previous buttons step by hand (OnNext,
// OnPrevious, held at the ends); scene events step round with
// GetNextPosition, which wraps from the last stop back to the first.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CamLerp : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> points;
    float t = 0;
    float time2reach = 30;
    std::vector<float> times;
    int num = 0;

    void OnNext();
    void OnPrevious();
    // The stop it stepped to; nullptr for a tour without stops.
    engine::Transform* GetNextPosition();
    engine::Sequence GetNewPosition();

    void on_enable() override;
    void start() override;
    void update() override;

    static void reflect(engine::TypeBuilder<CamLerp>& t);

private:
    void advance();
    [[nodiscard]] int last() const { return static_cast<int>(points.size()) - 1; }
};

}  // namespace game
