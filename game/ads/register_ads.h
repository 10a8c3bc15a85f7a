#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Advertising: the ads manager.
void RegisterAds(engine::ComponentRegistry& registry);

}  // namespace game
