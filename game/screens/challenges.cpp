/*
 * Shows each achievement's saved state as a claim button or a claimed mark, and turns a claim into
 * coins. The saved number decides: 1 is achieved and unclaimed, 2 or more is claimed, and other
 * values leave both objects as they were. on_enable only reads these numbers, while addCOins moves
 * them on and adds the coins through CoinsManager within one trade.
 */
#include "game/screens/challenges.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/reflect/registry.hpp"
#include "game/screens/coins_manager.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"
#include "game/state/trade.hpp"

namespace game {

using namespace steps;

namespace {

void show_at(const std::vector<engine::Ref<engine::GameObject>>& list, int n, bool on) {
    // The index is checked against the list it is used on, because the loops below take their
    // range from `ticks` and `tick` may be shorter.
    if (n >= 0 && static_cast<std::size_t>(n) < list.size()) set_active(list[static_cast<std::size_t>(n)], on);
}

}  // namespace

void challenges::on_enable() {
    const int count = static_cast<int>(ticks.size());
    for (int n = 1; n < count; ++n)
        if (read_int(*this, keys::achievement(n)) == 1) {
            show_at(ticks, n, true);
            show_at(tick, n, false);
        }
    for (int n = 1; n < count; ++n)
        if (read_int(*this, keys::achievement(n)) >= 2) {
            show_at(tick, n, true);
            show_at(ticks, n, false);
        }
}

void challenges::addCOins(int v) {
    if (auto* a = get_component<engine::AudioSource>()) play_once(engine::Ref<engine::AudioSource>(a), claimSound);
    // One claim marks every achieved, unclaimed achievement as claimed, and
    // its coins are saved with the marks: never paid twice, never lost.
    const int count = static_cast<int>(ticks.size());
    const bool claimed = trade(*this, [&] {
        for (int n = 0; n < count; ++n) {
            const std::string key = keys::achievement(n);
            // Saved values of 1, 2, 0, 1 become 2, 2, 0, 2.
            if (read_int(*this, key) == 1) write_int(*this, key, 2);
        }
        if (auto* coins = CoinsManager::Instance.get()) coins->updateCoins(claimCoins);
    });
    // Only entry `v` gets its mark at once; other entries claimed with it get theirs the next time
    // on_enable runs.
    if (claimed) show_at(tick, v, true);
}

void challenges::reflect(engine::TypeBuilder<challenges>& t) {
    t.field("ticks", &challenges::ticks);
    t.field("tick", &challenges::tick);
    t.field("claimSound", &challenges::claimSound);
    t.field("claimCoins", &challenges::claimCoins);
    t.op("addCOins", &challenges::addCOins);
}

}  // namespace game
