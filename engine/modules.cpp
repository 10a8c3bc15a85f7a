/*
 * Sets the engine up in two stages. RegisterEngine fills the process-wide tables of component
 * classes, asset loaders and content checks, and InstallSystems then gives one Engine its back end
 * and systems. UseShippedAssets stands apart and picks the reader and folders that content comes
 * from. Within InstallSystems the order matters: the back end is in place before the systems, and
 * the UI exists before the ads and rendering are wired to it.
 */
#include "engine/modules.h"

#include <cstdlib>

#include "engine/ads/ads_system.h"
#include "engine/animation/animation_assets.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/follow_transform.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_library.h"
#include "engine/core/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/sdl_asset_reader.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/point_light.h"
#include "engine/render/post_process_stack.h"
#include "engine/render/render_system.h"
#include "engine/render/render_validate.h"
#include "engine/render/water_surface.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

// The string passed to Register is separate from the class name, so a class can be renamed in C++
// while its registered name stays. Run this before ValidateContent, which loads templates through
// Assets and builds the objects of every scene.
void RegisterEngine(ComponentRegistry& registry) {
    RegisterTemplateLoader();
    // animation
    RegisterAnimationAssets();
    registry.Register<Animator>("Animator");
    registry.Register<FollowTransform>("FollowTransform");
    // render
    RegisterMaterialLoader();
    AddRenderContentChecks();
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<PointLight>("PointLight");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<PostProcessStack>("PostProcessStack");
    registry.Register<WaterSurface>("WaterSurface");
    // physics
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<CharacterJoint>("CharacterJoint");
    // ui
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Slider>("Slider");
    registry.Register<Button>("Button");
    registry.Register<Joystick>("Joystick");
    // audio: sounds are named from the synthesised library (engine/audio/sound_names.h)
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    // A sound name is looked up in the library instead of being read from a file here. On a miss
    // the loader fills error and returns the empty clip, the same pair of signals ValidateContent
    // reads when a template fails to load.
    Assets::RegisterLoader<AudioClip>("sound", [](const std::string& name, std::string& error) {
        auto clip = SoundLibrary::Get().Find(name);
        if (!clip) error = "no sound named '" + name + "' in the sound library (see engine/audio/sound_names.h)";
        return clip;
    });
    // navigation
    RegisterNavigation(registry);
    // ads
    AddAdsContentChecks();
}

void UseShippedAssets() {
    // The reader is set in every case; only the choice of folders depends on the environment.
    AssetFolders::SetReader(std::make_shared<SdlAssetReader>());
    const char* env = std::getenv("SHAMBLE_ASSETS_DIR");
    // A variable that is set but empty counts as unset.
    if (env && *env) return;  // the default list takes it
    // Without a packaged folder the list is left as it was. With one, that folder becomes the
    // whole list.
    if (auto packaged = PackagedAssetsFolder()) AssetFolders::Set({*packaged});
}

void InstallSystems(Engine& engine, const EngineOptions& options) {
    // Installed skips this block, so the engine must already have its back end by now.
    if (options.backend != EngineOptions::Backend::Installed) {
        // Stays empty for Null and when SDL fails to start; both cases end in the NullBackend
        // below. A failed window is therefore logged and the program carries on without graphics.
        std::unique_ptr<PlatformBackend> backend;
        if (options.backend != EngineOptions::Backend::Null) {
            const auto mode = options.backend == EngineOptions::Backend::Window ? SdlBackend::Mode::Window
                                                                                : SdlBackend::Mode::Offscreen;
            std::string error;
            backend = SdlBackend::Create(mode, options.width, options.height, error);
            if (!backend) Log::Error("platform", error + "; running without graphics");
        }
        engine.SetBackend(backend ? std::move(backend) : std::make_unique<NullBackend>());
    }
    // Called for its effect, with the result unused; PhysicsSystem::Of and AnimationSystem::Of are
    // used the same way.
    SceneManager::Of(engine);
    // Physics steps in the fixed step and delivers trigger callbacks.
    PhysicsSystem::Of(engine);
    // Before animation: root motion applied in the animation step is followed the next frame.
    engine.AddSystem(std::make_unique<NavigationSystem>());
    // Every back end, the null one too: layout and pointer routing work headless.
    auto* ui = engine.AddSystem(std::make_unique<UiSystem>(engine));
    // render (culls and simulates particles on every back end; draws where there is GL)
    auto* render = engine.AddSystem(std::make_unique<RenderSystem>(engine));
    // Ads: banners and full-screen ads are drawn over the game's UI.
    AdsSettings adsSettings = options.ads;
    // The environment can only switch ads off: it never enables them when the options left them
    // disabled. The change is made on a copy because options is const.
    if (AdsSettings::OffByEnvironment()) adsSettings.enabled = false;  // whoever asked for them
    // Installed even when ads are disabled, so the two callbacks below have an object to call
    // either way.
    AdsSystem* ads = &AdsSystem::Install(engine, adsSettings);
    // Each call passes the UI's draw list and fonts through Compose, which is where ads join the
    // picture. The lambda holds plain pointers, so ui and ads must live as long as the render
    // system may call it.
    render->SetUiSource([ui, ads] { return ads->Compose(&ui->drawList(), &ui->fonts()); });
    // Lets the UI ask whether an ad lies over a point, so the same AdsSystem answers for both
    // drawing and pointer input.
    ui->SetCoveredTest([ads](Vector2 p) { return ads->Covers(p); });
    // Has to stay after NavigationSystem is added, to keep the one-frame order described there.
    AnimationSystem::Of(engine);
    // Sound only with a window: headless and offscreen runs (tests, CI, screenshots) stay silent.
    engine.AddSystem(std::make_unique<AudioSystem>(options.backend == EngineOptions::Backend::Window
                                                       ? OpenAudioDevice()
                                                       : std::make_unique<SilentAudioBackend>()));
}

}  // namespace engine
