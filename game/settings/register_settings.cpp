#include "game/settings/register_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_stack.h"
#include "engine/render/water_surface.h"
#include "game/settings/control_settings.h"
#include "game/settings/disable_renderer.h"
#include "game/settings/fps_display.h"
#include "game/settings/post_process_settings.h"
#include "game/settings/water_float.h"
#include "game/settings/water_quality.h"

namespace game {
namespace {

// What the switches act on must be there: a stack to switch, a water sheet beside WaterQuality, a
// mesh beside DisableRenderer. In play a missing one would only show as a look that never changes.
void CheckObjects(const std::string& file, engine::Engine& world, std::vector<std::string>& errors) {
    for (engine::GameObject* root : world.RootsInSearchOrder()) {
        for (PostProcessSettings* p : root->GetComponentsInChildren<PostProcessSettings>(true))
            if (!p->postProcess)
                errors.push_back(file + ": " + p->gameObject().name +
                                 ": PostProcessSettings needs its postProcess stack");
        for (WaterQuality* w : root->GetComponentsInChildren<WaterQuality>(true))
            if (!w->gameObject().GetComponent<engine::WaterSurface>())
                errors.push_back(file + ": " + w->gameObject().name +
                                 ": WaterQuality needs a WaterSurface on its object");
        for (DisableRenderer* d : root->GetComponentsInChildren<DisableRenderer>(true))
            if (!d->gameObject().GetComponent<engine::MeshRenderer>())
                errors.push_back(file + ": " + d->gameObject().name +
                                 ": DisableRenderer needs a MeshRenderer on its object");
    }
}

void CheckSettingsTargets(std::vector<std::string>& errors) {
    for (const std::string& name : engine::AssetNamesIn("scenes")) {
        engine::SceneDocument doc;
        std::string error;
        if (!engine::SceneManager::ReadDocument(name, doc, error) || !doc.json) continue;  // reported elsewhere
        // Only scenes that mention one of the switches (or a template) are worth building.
        const std::string text = doc.json->dump();
        if (text.find("PostProcessSettings") == std::string::npos && text.find("WaterQuality") == std::string::npos &&
            text.find("DisableRenderer") == std::string::npos && text.find("\"template\"") == std::string::npos)
            continue;
        engine::Engine world{engine::Engine::Inert{}};
        engine::ReadContext ctx(doc.file);  // its own errors are the scene check's
        engine::SceneManager::BuildObjects(world, doc, ctx);
        CheckObjects(doc.file, world, errors);
    }
}

}  // namespace

void RegisterSettings(engine::ComponentRegistry& registry) {
    registry.Register<PostProcessSettings>("PostProcessSettings");
    registry.Register<WaterQuality>("WaterQuality");
    registry.Register<WaterFloat>("WaterFloat");
    registry.Register<DisableRenderer>("DisableRenderer");
    registry.Register<FPSDisplay>("FPSDisplay");
    registry.Register<ControlSettings>("ControlSettings");
    engine::AddContentCheck("device settings", CheckSettingsTargets);
}

}  // namespace game
