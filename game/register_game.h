#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Every game component class, folder by folder (state, player, weapons, enemies, modes, frontend,
// ads, settings). The one list of the game's registrations.
void RegisterGame(engine::ComponentRegistry& registry);

// The game's own services in a world, after the engine's systems (the player's controls and
// settings): the app and the tests of real play call it.
void InstallGameSystems(engine::Engine& engine);

}  // namespace game
