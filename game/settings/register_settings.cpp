#include "game/settings/register_settings.h"

#include "engine/data/component_registry.h"
#include "game/settings/disable_renderer.h"
#include "game/settings/fps_display.h"
#include "game/settings/post_process_settings.h"
#include "game/settings/water_float.h"
#include "game/settings/water_quality.h"

namespace game {

void RegisterSettings(engine::ComponentRegistry& registry) {
    registry.Register<PostProcessSettings>("PostProcessSettings");
    registry.Register<WaterQuality>("WaterQuality");
    registry.Register<WaterFloat>("WaterFloat");
    registry.Register<DisableRenderer>("DisableRenderer");
    registry.Register<FPSDisplay>("FPSDisplay");
}

}  // namespace game
