#include "game/register_game.h"

#include "engine/data/component_registry.h"
#include "game/state/register_state.h"

namespace game {

void RegisterGame(engine::ComponentRegistry& registry) {
    // Each game folder adds its Register...(registry) call here as it lands.
    RegisterState(registry);
}

}  // namespace game
