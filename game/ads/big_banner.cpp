/*
 * Enabling asks the ads manager for the big banner and disabling hides it; without a manager both
 * do nothing.
 */
#include "game/ads/big_banner.hpp"

#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"

namespace game {

void BigBanner::on_enable() {
    if (auto* ads = AdsManager::Instance.get()) ads->ShowBigBanner();
}

void BigBanner::on_disable() {
    if (auto* ads = AdsManager::Instance.get()) ads->HideBigBanner();
}

void BigBanner::reflect(engine::TypeBuilder<BigBanner>&) {}

}  // namespace game
