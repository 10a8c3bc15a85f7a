#include "game/modes/register_modes.h"

#include "engine/data/component_registry.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"

namespace game {

void RegisterModes(engine::ComponentRegistry& registry) {
    registry.Register<PauseMenu>("PauseMenu");
    registry.Register<ArenaSpawner>("ArenaSpawner");
}

}  // namespace game
