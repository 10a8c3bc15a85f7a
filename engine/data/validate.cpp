/*
 * Gathers content errors into one list of strings. ValidateContent starts with what AssetFolders
 * reports, then looks for the scenes named through RequireScene, builds each scene and template
 * into a throwaway engine, and ends with the checks added through AddContentCheck. Both
 * registrations fill process-wide lists, so they have to happen before ValidateContent runs.
 */
#include "engine/data/validate.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/data/asset_folders.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"

namespace engine {
namespace {
// Built on first use, so registering also works while other files' globals are still being
// initialised.
std::vector<std::pair<std::string, ContentCheck>>& Checks() {
    static std::vector<std::pair<std::string, ContentCheck>> checks;
    return checks;
}

struct RequiredScene {
    std::string name;
    std::vector<std::string> loadedBy;
};
std::vector<RequiredScene>& RequiredScenes() {
    static std::vector<RequiredScene> scenes;
    return scenes;
}
bool g_requiredScenesChecked = true;

}  // namespace

void SetRequiredScenesChecked(bool checked) { g_requiredScenesChecked = checked; }

// One entry per scene name: a second caller is added to the same entry, and a repeated loadedBy is
// dropped, so a missing scene gives one error that names each loader once.
void RequireScene(std::string name, std::string loadedBy) {
    auto& all = RequiredScenes();
    auto it = std::find_if(all.begin(), all.end(), [&](const RequiredScene& r) { return r.name == name; });
    if (it == all.end()) it = all.insert(all.end(), RequiredScene{std::move(name), {}});
    if (std::find(it->loadedBy.begin(), it->loadedBy.end(), loadedBy) == it->loadedBy.end())
        it->loadedBy.push_back(std::move(loadedBy));
}

std::vector<std::string> AssetNamesIn(const std::string& folder) {
    constexpr std::string_view kJson = ".json";
    std::vector<std::string> out;
    // The strict > skips a file called just ".json", which would leave an empty name. "walk.json"
    // has 9 characters and is cut to 4, "walk".
    for (std::string& f : AssetFolders::List(folder))
        if (f.size() > kJson.size() && f.compare(f.size() - kJson.size(), kJson.size(), kJson) == 0) {
            f.resize(f.size() - kJson.size());
            out.push_back(std::move(f));
        }
    return out;  // sorted as listed: the suffix is the same on every name
}

// A name already present has its check replaced in its old place, so registering twice does not
// report the same errors twice.
void AddContentCheck(std::string name, ContentCheck check) {
    auto& checks = Checks();
    for (auto& [n, c] : checks)
        if (n == name) {
            c = std::move(check);
            return;
        }
    checks.emplace_back(std::move(name), std::move(check));
}

std::vector<std::string> ValidateContent() {
    // No content at all is no pass: every check below would find nothing to check. A folder that
    // is missing, or whose manifest no longer matches it, is reported first.
    std::vector<std::string> errors = AssetFolders::Check();
    if (AssetFolders::List("").empty()) return errors;

    const std::vector<std::string> scenes = AssetNamesIn("scenes");
    if (g_requiredScenesChecked && scenes.empty()) errors.push_back("scenes: no scenes in the assets folders");
    for (const RequiredScene& r : g_requiredScenesChecked ? RequiredScenes() : std::vector<RequiredScene>{}) {
        if (std::find(scenes.begin(), scenes.end(), r.name) != scenes.end()) continue;
        std::string who;
        // Loaders "Menu" and "Boot" become "Menu, Boot".
        for (const std::string& w : r.loadedBy) who += (who.empty() ? "" : ", ") + w;
        errors.push_back("scenes/" + r.name + ".json: missing, but the game loads the scene '" + r.name +
                         "' by name (" + who + ")");
    }

    Engine world{Engine::Inert{}};  // objects are built and dropped without Awake

    for (const std::string& name : scenes) {
        SceneDocument doc;
        std::string error;
        // The message takes its file from doc, so ReadDocument has to fill doc.file even when it
        // fails. One unreadable scene does not stop the others.
        if (!SceneManager::ReadDocument(name, doc, error)) {
            errors.push_back(doc.file + ": " + error);
            continue;
        }
        // A new context for each file: its whole error list is copied out below, so a shared one
        // would repeat earlier errors.
        ReadContext ctx(doc.file);
        SceneManager::BuildObjects(world, doc, ctx);
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        world.DestroyAllExceptPersistent();
    }

    for (const std::string& name : AssetNamesIn("templates")) {
        std::string error;
        auto t = Assets::Load<Template>(name, error);
        if (!t) {
            const std::string file = "templates/" + name + ".json";
            // rfind from position 0 matches only at the start, so a message that already begins
            // with the file name does not get it twice.
            errors.push_back(error.rfind(file, 0) == 0 ? error : file + ": " + error);  // parse errors name it
            continue;
        }
        ReadContext ctx(t->file);
        ObjectBuilder builder(world, ctx);  // reports against the template's own file
        builder.BuildTemplate(*t, nullptr);
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        world.DestroyAllExceptPersistent();
    }

    // Runs in order of registration. A check must not add another one, since growing the vector
    // would break this loop.
    for (auto& [n, check] : Checks()) check(errors);
    return errors;
}

}  // namespace engine
