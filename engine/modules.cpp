#include "engine/modules.h"

#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/platform/backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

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
    registry.Register<Joystick>("Joystick");
}

void InstallSystems(Engine& engine, const EngineOptions& /*options*/) {
    engine.SetBackend(std::make_unique<NullBackend>());
    // Every back end, the null one too: layout and pointer routing work headless.
    engine.AddSystem(std::make_unique<UiSystem>(engine));
}

}  // namespace engine
