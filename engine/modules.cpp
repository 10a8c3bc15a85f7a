#include "engine/modules.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/platform/backend.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/render_validate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterEngine(ComponentRegistry& registry) {
    RegisterTemplateLoader();
    // render
    RegisterMaterialLoader();
    AddRenderContentChecks();
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    // ui
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Slider>("Slider");
    registry.Register<Button>("Button");
}

void InstallSystems(Engine& engine, const EngineOptions& options) {
    std::unique_ptr<PlatformBackend> backend;
    if (options.backend != EngineOptions::Backend::Null) {
        const auto mode = options.backend == EngineOptions::Backend::Window ? SdlBackend::Mode::Window
                                                                            : SdlBackend::Mode::Offscreen;
        std::string error;
        backend = SdlBackend::Create(mode, options.width, options.height, error);
        if (!backend) Log::Error("platform", error + "; running without graphics");
    }
    engine.SetBackend(backend ? std::move(backend) : std::make_unique<NullBackend>());
    // render (culls and simulates particles on every back end; draws where there is GL)
    engine.AddSystem(std::make_unique<RenderSystem>(engine));
}

}  // namespace engine
