#include "engine/render/render_validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/platform/application.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {
std::vector<std::string> NamesUnder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), dir).replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

void AddRenderContentChecks() {
    AddContentCheck("render", [](std::vector<std::string>& errors) {
        const std::filesystem::path root = Application::assetsPath();
        for (const std::string& name : NamesUnder(root / "materials")) {
            std::string error;
            if (!Assets::Load<Material>(name, error)) errors.push_back(error);
        }
        for (const std::string& name : NamesUnder(root / "scenes")) {
            SceneDocument doc;
            std::string error;
            if (!SceneManager::ReadDocument(name, doc, error)) continue;  // reported by the scene check
            ReadContext ctx(doc.file);
            ReadRenderSettings(doc, ctx);
            errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        }
    });
}

}  // namespace engine
