#include "engine/modules.h"

#include "engine/animation/animation_assets.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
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
    // animation
    RegisterAnimationAssets();
    registry.Register<Animator>("Animator");
    // ui
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Slider>("Slider");
    registry.Register<Button>("Button");
}

void InstallSystems(Engine& engine, const EngineOptions& /*options*/) {
    engine.SetBackend(std::make_unique<NullBackend>());
    AnimationSystem::Of(engine);
}

}  // namespace engine
