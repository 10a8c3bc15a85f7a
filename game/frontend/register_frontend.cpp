/*
 * Registers the front-end components under the names that content uses for them, and adds the
 * mission table to the engine's content checks.
 */
#include "game/frontend/register_frontend.h"

#include "engine/data/component_registry.h"
#include "engine/data/validate.h"
#include "game/frontend/campaign_progress.h"
#include "game/frontend/mission_button.h"
#include "game/frontend/mission_names.h"
#include "game/frontend/setting_stepper.h"
#include "game/frontend/setting_switch.h"
#include "game/frontend/weapon_shop_panel.h"
#include "game/frontend/weapon_showcase.h"

namespace game {

void RegisterFrontend(engine::ComponentRegistry& registry) {
    registry.Register<MissionButton>("MissionButton");
    registry.Register<CampaignProgress>("CampaignProgress");
    registry.Register<WeaponShopPanel>("WeaponShopPanel");
    registry.Register<WeaponShowcase>("WeaponShowcase");
    registry.Register<SettingStepper>("SettingStepper");
    registry.Register<SettingSwitch>("SettingSwitch");
    engine::AddContentCheck("mission names", [](std::vector<std::string>& errors) {
        // The returned vector lives until the loop ends, so its strings can be moved out. They are
        // appended, which keeps errors already in the list.
        for (auto& e : CheckMissionTable()) errors.push_back(std::move(e));
    });
}

}  // namespace game
