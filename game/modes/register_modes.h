#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// The game modes: arena waves, pause and end of game.
void RegisterModes(engine::ComponentRegistry& registry);
}  // namespace game
