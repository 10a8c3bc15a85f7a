#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// The player's components: movement, touch controls, health, aim feedback.
void RegisterPlayer(engine::ComponentRegistry& registry);
}  // namespace game
