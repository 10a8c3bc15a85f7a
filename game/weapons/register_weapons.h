#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// The weapon components: records, stats, the controller.
void RegisterWeapons(engine::ComponentRegistry& registry);
}  // namespace game
