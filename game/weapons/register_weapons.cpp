#include "game/weapons/register_weapons.h"

#include "engine/data/component_registry.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {

void RegisterWeapons(engine::ComponentRegistry& registry) {
    registry.Register<WeaponUpgrades>("WeaponUpgrades");
    registry.Register<WeaponStats>("WeaponStats");
    registry.Register<WeaponController>("WeaponController");
}

}  // namespace game
