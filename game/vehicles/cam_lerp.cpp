#include "game/vehicles/cam_lerp.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "game/vehicles/steering_math.hpp"

namespace game {

void CamLerp::on_enable() {
    num = 0;
    t = 0;
}

void CamLerp::start() { start_sequence(GetNewPosition(), "GetNewPosition"); }

engine::Sequence CamLerp::GetNewPosition() {
    // The first two waits; a shorter list stops the timed steps where it ends.
    for (std::size_t i = 0; i < 2 && i < times.size(); ++i) {
        co_await engine::seconds(times[i]);
        advance();
    }
}

void CamLerp::advance() {
    if (num < last()) {
        ++num;
        t = 0;
    }
}

void CamLerp::update() {
    const float dt = static_cast<float>(world().time().delta);
    // No scale to spread the glide over: arrive at once.
    t = time2reach > 0 ? std::min(1.0f, t + dt / time2reach) : 1.0f;
    if (num < 0 || num > last() || !points[static_cast<std::size_t>(num)]) return;
    const engine::Transform& stop = *points[static_cast<std::size_t>(num)];
    transform().set_position(vehicles::slerp_position(transform().position(), stop.position(), t));
    transform().set_rotation(engine::slerp(transform().rotation(), stop.rotation(), t));
}

void CamLerp::OnNext() {
    t = 0;
    num = std::clamp(num + 1, 0, std::max(0, last()));
}

void CamLerp::OnPrevious() {
    t = 0;
    num = std::max(0, num - 1);
}

engine::Transform* CamLerp::GetNextPosition() {
    if (points.empty()) return nullptr;
    // Round the tour: from the last stop (or beyond it) back to the first.
    num = num >= last() || num < 0 ? 0 : num + 1;
    t = 0;
    return points[static_cast<std::size_t>(num)].get();
}

void CamLerp::reflect(engine::TypeBuilder<CamLerp>& b) {
    b.field("points", &CamLerp::points);
    b.field("t", &CamLerp::t);
    b.field("time2reach", &CamLerp::time2reach);
    b.field("times", &CamLerp::times);
    b.field("num", &CamLerp::num);
    b.op("OnNext", &CamLerp::OnNext);
    b.op("OnPrevious", &CamLerp::OnPrevious);
    b.op("GetNextPosition", &CamLerp::GetNextPosition);
    b.sequence("GetNewPosition", &CamLerp::GetNewPosition);
}

}  // namespace game
