/*
 * Turns the robot's contact with a parked vehicle's trigger into a ride-in button on the director,
 * together with the index of that parked copy. Entering handles the train, aircraft, burger cart,
 * wheelchair and Toyota, while staying handles the dragon, cart and ordinary car; leaving hides
 * the button of either group and relights the highlight. All three handlers ignore other colliders
 * and do nothing without a director. The director's index fields are shared by all points, so the
 * last point to write one decides which copy it names. Saved keys carry unlocks between visits.
 */
#include "game/director/ride_in_collider.hpp"

#include "engine/physics/collider.hpp"
#include "engine/reflect/registry.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/keys.hpp"
#include "game/state/registered.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

namespace {

// Only the robot itself opens a ride-in point: not its presence volume,
// not a car or a passing civilian.
bool is_robot(const engine::Collider& other) { return other.game_object().compare_tag("robo"); }

// The open world's current mission, or -1 without a mission handler.
int current_mission() {
    // The mission is looked up by registered name. The -1 fallback can't equal kNoDragonMission,
    // so without a handler the dragon is still offered.
    const engine::Value v = registered_field("MissionHandler", "OpenWorldInstance", "MissionNo");
    return v.is_number() ? static_cast<int>(v.as_number()) : -1;
}

}  // namespace

void RideInCollider::highlight(bool on) { set_active(EffectColl, on); }

// Each flag is tested on its own, so a point with several set makes several offers in one call.
void RideInCollider::on_trigger_enter(engine::Collider& other) {
    if (!is_robot(other)) return;
    mycontroller* d = mycontroller::instance.get();
    if (!d) return;
    // Each aircraft and the train unlock for good the first time the robot comes near.
    struct Unlock {
        // One row per unlockable ride: whether this point offers it, the key to save, and the
        // director's button and index as member pointers. `own` is the value copied into that
        // index.
        bool offered;
        const char* key;
        GO mycontroller::*button;
        int mycontroller::*index;
        int own;
    };
    const Unlock unlocks[] = {{IsTrain, keys::kTrainUnlocked, &mycontroller::TrainRideIn, &mycontroller::dummyTrain,
                               dummyTrain},
                              {IsHali, keys::kHeliUnlocked, &mycontroller::HaliRideIn, &mycontroller::DummyHali,
                               DummyHali},
                              {IsJet, keys::kJetUnlocked, &mycontroller::JetRideIn, &mycontroller::dummyJET, DummyJET}};
    for (const Unlock& u : unlocks) {
        if (!u.offered) continue;
        highlight(false);
        write_int(*this, u.key, 1);
        set_active(d->*u.button, true);
        d->*u.index = u.own;
    }
    if (IsBurgercart) {
        highlight(false);
        // The open world offers the burger cart regardless of the saved key. Elsewhere the key
        // must be exactly 1, which mycontroller::EnablePowerUnlock stores on level 9; otherwise
        // the notice appears and the director's index is left alone.
        if (mode() == Mode::OpenWorld || read_int(*this, keys::kBurgerCar) == 1) {
            set_active(d->BurgerRideInBtn, true);
            d->dummyBurgerCartNo = DummyBurgerCartNo;
        } else {
            show_locked(LockedBurger);
        }
    }
    if (IsWheelChair) {
        highlight(false);
        // Unlike the burger cart, the wheelchair has no open-world exception: its key must be 1 in
        // every mode.
        if (read_int(*this, keys::kWheelChair) == 1) {
            set_active(d->WheelChairRideInBtn, true);
            d->dummyWheelChairNo = DummyWheelChairNo;
        } else {
            show_locked(LockedWheelChair);
        }
    }
    // The Toyota needs no earlier unlock: coming near stores its key and offers the ride in the
    // same call.
    if (isCoralla) {
        highlight(false);
        write_int(*this, keys::kToyota, 1);
        set_active(d->ToyotaRideInBtn, true);
        d->dummyToyotaNo = DummyToyotaNo;
    }
}

// These offers are made again on every call, so a button hidden by something else while the robot
// is still inside comes back.
void RideInCollider::on_trigger_stay(engine::Collider& other) {
    if (!is_robot(other)) return;
    mycontroller* d = mycontroller::instance.get();
    if (!d) return;
    if (isDragon) {
        highlight(false);
        // The mission is read on each call, not once on entry, so the offer can begin as soon as
        // the mission changes. During mission 7 of the open world the highlight still goes out,
        // but neither the button nor the index is touched.
        if (!(mode() == Mode::OpenWorld && current_mission() == kNoDragonMission)) {
            set_active(d->DragonRideInBtn, true);
            d->dummyDRAGONNo = DummyDragonNo;
        }
    }
    if (Iscart) {
        highlight(false);
        set_active(d->CartRideInBtn, true);
        d->dummyCartNo = DummyCartnNo;
    }
    if (IsCar) {
        highlight(false);
        // Two numbers are at work: CarNo picks the button, dummyCarNo names the parked copy. With
        // four entries, CarNo 0 to 3 is valid; -1 or 4 logs the object's path and shows no button,
        // yet dummyCarNo is still passed on.
        if (CarNo >= 0 && static_cast<std::size_t>(CarNo) < d->CarsButtons.size())
            set_active(d->CarsButtons[static_cast<std::size_t>(CarNo)], true);
        else
            engine::log_error("RideInCollider." + game_object().path() + ": CarNo " + std::to_string(CarNo) +
                              " has no entry in mycontroller.CarsButtons");
        d->dummyCarNo = dummyCarNo;
    }
}

// Only buttons and highlight are reset. The director's index keeps its last value after the robot
// leaves.
void RideInCollider::on_trigger_exit(engine::Collider& other) {
    if (!is_robot(other)) return;
    mycontroller* d = mycontroller::instance.get();
    if (!d) return;
    // Every offer with a single button on the director has a row here, so a new kind of ride needs
    // one too or its button stays up after the robot leaves. Ordinary cars are handled below
    // because their buttons sit in a list.
    const struct {
        bool offered;
        GO mycontroller::*button;
    } offers[] = {{isDragon, &mycontroller::DragonRideInBtn},   {Iscart, &mycontroller::CartRideInBtn},
                  {IsTrain, &mycontroller::TrainRideIn},        {IsHali, &mycontroller::HaliRideIn},
                  {IsJet, &mycontroller::JetRideIn},            {IsBurgercart, &mycontroller::BurgerRideInBtn},
                  {IsWheelChair, &mycontroller::WheelChairRideInBtn}, {isCoralla, &mycontroller::ToyotaRideInBtn}};
    for (const auto& o : offers) {
        if (!o.offered) continue;
        highlight(true);
        set_active(d->*o.button, false);
    }
    if (IsCar) {
        highlight(true);
        // The same range test as in on_trigger_stay, but silent, since that handler already
        // reports a bad CarNo.
        if (CarNo >= 0 && static_cast<std::size_t>(CarNo) < d->CarsButtons.size())
            set_active(d->CarsButtons[static_cast<std::size_t>(CarNo)], false);
    }
    // Stores the same 1 as on entry, so repeating it changes nothing once the unlock is saved.
    if (IsTrain) write_int(*this, keys::kTrainUnlocked, 1);
    if (IsHali) write_int(*this, keys::kHeliUnlocked, 1);
    if (IsJet) write_int(*this, keys::kJetUnlocked, 1);
}

// A point without a notice object starts no sequence, leaving the locked vehicle with no message.
void RideInCollider::show_locked(const GO& notice) {
    if (!notice) return;
    start_sequence(locked_notice(notice), "locked_notice");
}

// `notice` is taken by value so the sequence keeps its own reference across the wait; a reference
// parameter could dangle once the caller returns.
engine::Sequence RideInCollider::locked_notice(GO notice) {
    set_active(notice, true);
    co_await engine::seconds(kLockedNoticeSeconds);
    set_active(notice, false);
}

// Each string is the name its field is registered under, mixed case included. Renaming a member
// must leave its string alone, or lookups by the old name no longer find it.
void RideInCollider::reflect(engine::TypeBuilder<RideInCollider>& t) {
    t.field("EffectColl", &RideInCollider::EffectColl);
    t.field("isDragon", &RideInCollider::isDragon);
    t.field("Iscart", &RideInCollider::Iscart);
    t.field("IsTrain", &RideInCollider::IsTrain);
    t.field("IsHali", &RideInCollider::IsHali);
    t.field("IsJet", &RideInCollider::IsJet);
    t.field("IsCar", &RideInCollider::IsCar);
    t.field("IsBurgercart", &RideInCollider::IsBurgercart);
    t.field("IsWheelChair", &RideInCollider::IsWheelChair);
    t.field("isCoralla", &RideInCollider::isCoralla);
    t.field("CarNo", &RideInCollider::CarNo);
    t.field("dummyCarNo", &RideInCollider::dummyCarNo);
    t.field("DummyDragonNo", &RideInCollider::DummyDragonNo);
    t.field("DummyCartnNo", &RideInCollider::DummyCartnNo);
    t.field("DummyBurgerCartNo", &RideInCollider::DummyBurgerCartNo);
    t.field("DummyWheelChairNo", &RideInCollider::DummyWheelChairNo);
    t.field("DummyToyotaNo", &RideInCollider::DummyToyotaNo);
    t.field("dummyTrain", &RideInCollider::dummyTrain);
    t.field("DummyHali", &RideInCollider::DummyHali);
    t.field("DummyJET", &RideInCollider::DummyJET);
    t.field("LockedBurger", &RideInCollider::LockedBurger);
    t.field("LockedWheelChair", &RideInCollider::LockedWheelChair);
    t.field("LockedTrain", &RideInCollider::LockedTrain);
    t.field("LockedHali", &RideInCollider::LockedHali);
    t.field("LockedJet", &RideInCollider::LockedJet);
    t.field("Lockedtoyota", &RideInCollider::Lockedtoyota);
    t.field("Islocked", &RideInCollider::Islocked);
}

}  // namespace game
