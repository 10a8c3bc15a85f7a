#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Front end and shop: the mission buttons, the weapon shop's page and its 3D showcase.
void RegisterFrontend(engine::ComponentRegistry& registry);

}  // namespace game
