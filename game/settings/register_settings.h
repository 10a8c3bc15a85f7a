#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Device settings and diagnostics: quality-dependent looks, floating props, hidden markers, the
// screen's size and the frame-time line.
void RegisterSettings(engine::ComponentRegistry& registry);

}  // namespace game
