#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Game state and flow: the player record and its save file, the scene flow, the game counters.
void RegisterState(engine::ComponentRegistry& registry);

}  // namespace game
