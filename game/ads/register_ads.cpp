#include "game/ads/register_ads.h"

#include "engine/data/component_registry.h"
#include "game/ads/ads_manager.h"

namespace game {

void RegisterAds(engine::ComponentRegistry& registry) { registry.Register<AdsManager>("AdsManager"); }

}  // namespace game
