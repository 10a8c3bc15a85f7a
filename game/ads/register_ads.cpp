#include "game/ads/register_ads.h"

#include <nlohmann/json.hpp>

#include "engine/data/asset_folders.h"
#include "engine/data/component_registry.h"
#include "engine/data/json.h"
#include "engine/data/validate.h"
#include "game/ads/ads_manager.h"

namespace game {
namespace {

// The ads manager on the game controller needs all five identifiers: without one the service is
// never asked for that kind of ad, and nothing would ever say so.
void CheckAdsManager(std::vector<std::string>& errors) {
    const std::string file = "templates/state/GameController.json";
    if (!engine::AssetFolders::Exists(file)) return;  // scenes that use it report it missing
    engine::Json json;
    std::string error;
    if (!engine::AssetFolders::ReadJson(file, json, error)) return;  // reported by the template check
    const engine::Json* components = engine::json::Find(json, "components");
    if (!components || !components->is_array()) return;
    for (size_t i = 0; i < components->size(); ++i) {
        const engine::Json& c = (*components)[i];
        const engine::Json* type = engine::json::Find(c, "type");
        if (!type || *type != "AdsManager") continue;
        for (const char* key : {"appId", "rewardedId", "interstitialId", "interstitialId2", "bannerId"}) {
            const engine::Json* v = engine::json::Find(c, key);
            if (!v || !v->is_string() || v->get<std::string>().empty())
                errors.push_back(file + ": /components/" + std::to_string(i) + "/" + key +
                                 ": the ads manager needs this identifier");
        }
    }
}

}  // namespace

void RegisterAds(engine::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager");
    engine::AddContentCheck("ads manager", CheckAdsManager);
}

}  // namespace game
