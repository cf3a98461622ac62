#pragma once
// One purchase or claim, the one step every shop and reward goes through:
// what is paid and what it buys are saved together or not at all, so a disk
// that fills between the two writes never leaves coins taken for an item
// that was not kept, nor an item kept without its price. When the store is
// not saving (this trade met the fault, or an earlier write did) the trade
// holds for this run, as all play does then, and the player is told it will
// not outlast the game; after a restart wallet and items are as they were
// before the fault, and agree.
#include <functional>

namespace engine {
class Component;
class SettingsStore;
}

namespace game::steps {

// Runs `writes` (the trade's steps::write_int calls and achievement records)
// as one. Returns whether the trade holds: false only on a store that throws
// (a test world's), where every value is put back and the log says why.
bool trade(engine::SettingsStore* store, const std::function<void()>& writes);
// The same on the store of the behaviour's world.
bool trade(const engine::Component& c, const std::function<void()>& writes);

}  // namespace game::steps
