#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Every game component class, folder by folder (state, player, weapons, enemies, modes, frontend,
// ads, settings). The one list of the game's registrations.
void RegisterGame(engine::ComponentRegistry& registry);

}  // namespace game
