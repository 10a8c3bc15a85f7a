/*
 * Hands this scene's showcase object to the menu and the shop, and each model to the shop's weapon
 * of the same index; either receiver may be absent.
 */
#include "game/frontend/weapon_showcase.h"

#include "engine/core/engine.h"
#include "game/state/menu_buttons.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {

void WeaponShowcase::Describe(engine::Schema<WeaponShowcase>& s) { s.Field("models", &WeaponShowcase::models); }

void WeaponShowcase::Start() {
    if (MenuButtons* menu = MenuButtons::instance.get()) {
        menu->weaponShowcase = &gameObject();
        // Hidden until the shop opens; the menu shows it from its next frame on.
        gameObject().SetActive(menu->upgradesMenu && menu->upgradesMenu->activeSelf());
    }
    // Runs even if the object was just switched off above, so the shop gets its models while the
    // display is hidden.
    engine::GameObject* controller = engine::FindWithTag("GameController");
    WeaponUpgrades* shop = controller ? controller->GetComponent<WeaponUpgrades>() : nullptr;
    if (!shop) return;
    shop->weaponShowcase = &gameObject();
    for (size_t i = 0; i < models.size(); ++i) shop->weapon[i].showcaseObject = models[i];
}

}  // namespace game
