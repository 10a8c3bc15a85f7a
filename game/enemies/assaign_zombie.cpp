/*
 * On Start, stores its own object in the MenuButtons of the object tagged CanvasMenu, and does
 * nothing when either is missing.
 */
#include "game/enemies/assaign_zombie.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/state/menu_buttons.h"

namespace game {

void AssaignZombie::Describe(engine::Schema<AssaignZombie>&) {}

void AssaignZombie::Start() {
    if (engine::GameObject* canvas = engine::FindWithTag("CanvasMenu"))
        if (MenuButtons* menu = canvas->GetComponent<MenuButtons>()) menu->zombie = &gameObject();
}

}  // namespace game
