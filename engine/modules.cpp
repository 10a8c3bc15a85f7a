#include "engine/modules.h"

#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/navigation/navigation_system.h"
#include "engine/platform/backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterEngine(ComponentRegistry& registry) {
    RegisterTemplateLoader();
    // ui
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Slider>("Slider");
    registry.Register<Button>("Button");
    // navigation
    RegisterNavigation(registry);
}

void InstallSystems(Engine& engine, const EngineOptions& /*options*/) {
    engine.SetBackend(std::make_unique<NullBackend>());
    // Before animation: root motion applied in the animation step is followed the next frame.
    engine.AddSystem(std::make_unique<NavigationSystem>());
}

}  // namespace engine
