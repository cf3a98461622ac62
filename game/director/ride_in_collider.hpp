#pragma once
// A ride-in point: the trigger volume on a parked vehicle (or dragon, or
// aircraft) that offers its ride-in button while the player's robot (tag
// "robo") stands in it, and tells the director which parked copy that is.
// Approaching a train, helicopter or jet unlocks it for good; the burger
// cart and the wheelchair wait for their unlock and show a locked notice
// until then. Leaving the point withdraws the offer and lights its
// highlight again.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class mycontroller;

class RideInCollider : public engine::Behaviour {
public:
    using GO = engine::Ref<engine::GameObject>;

    // The ride-in point's highlight, off while the robot stands in it.
    GO EffectColl;
    // What the point offers; normally one, and all that are set at once.
    bool isDragon = false, Iscart = false, IsTrain = false, IsHali = false, IsJet = false, IsCar = false,
         IsBurgercart = false, IsWheelChair = false, isCoralla = false;
    // The entry of the director's CarsButtons an ordinary car offers.
    int CarNo = 0;
    // This parked vehicle's index in the director's arrays.
    int dummyCarNo = 0, DummyDragonNo = 0, DummyCartnNo = 0, DummyBurgerCartNo = 0, DummyWheelChairNo = 0,
        DummyToyotaNo = 0, dummyTrain = 0, DummyHali = 0, DummyJET = 0;
    // Shown for a moment when the robot comes to a vehicle still locked.
    GO LockedBurger, LockedWheelChair;
    // Set by the scene; no offer shows them.
    GO LockedTrain, LockedHali, LockedJet, Lockedtoyota;
    bool Islocked = false;

    // How long a locked notice stays up.
    static constexpr double kLockedNoticeSeconds = 2.25;
    // The open-world mission in which no dragon is offered.
    static constexpr int kNoDragonMission = 7;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<RideInCollider>& t);

private:
    void highlight(bool on);
    void show_locked(const GO& notice);
    engine::Sequence locked_notice(GO notice);
};

}  // namespace game
