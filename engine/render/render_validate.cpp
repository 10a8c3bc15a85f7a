/*
 * Adds one content check that loads the materials and reads each readable scene's render settings,
 * gathering errors into the caller's list instead of stopping at the first.
 */
#include "engine/render/render_validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/platform/application.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace engine {
void AddRenderContentChecks() {
    AddContentCheck("render", [](std::vector<std::string>& errors) {
        for (const std::string& name : AssetNamesIn("materials")) {
            std::string error;
            if (!Assets::Load<Material>(name, error)) errors.push_back(error);
        }
        for (const std::string& name : AssetNamesIn("scenes")) {
            SceneDocument doc;
            std::string error;
            if (!SceneManager::ReadDocument(name, doc, error)) continue;  // reported by the scene check
            // A fresh context per scene, so errors already copied out for one scene are not added
            // again with the next.
            ReadContext ctx(doc.file);
            ReadRenderSettings(doc, ctx);
            errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        }
    });
}

}  // namespace engine
