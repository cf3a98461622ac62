/*
 * Each activation asks the ads manager to destroy its banner; without a manager nothing happens.
 */
#include "game/ads/banner_off.hpp"

#include "engine/reflect/registry.hpp"
#include "game/ads/ads_manager.hpp"

namespace game {

void BannerOff::on_enable() {
    if (auto* ads = AdsManager::Instance.get()) ads->DestroyBannerAd();
}

void BannerOff::reflect(engine::TypeBuilder<BannerOff>&) {}

}  // namespace game
