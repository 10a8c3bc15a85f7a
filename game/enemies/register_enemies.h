#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// The zombie components: behaviour, health by level, death, hit volumes, senses.
void RegisterEnemies(engine::ComponentRegistry& registry);
}  // namespace game
