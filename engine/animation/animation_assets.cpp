/*
 * Reads clips, controllers and override sets from JSON files and reports what is wrong with them.
 * Loading and the content check share the same read functions, which parse the text and hand it to
 * the kind's reader while errors gather in the ReadContext. LoadForAssets boils those down to one
 * message and gives no asset on an error; CheckFolder keeps each message and drops the asset.
 */
#include "engine/animation/animation_assets.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_set.h"
#include "engine/animation/clip_reader.h"
#include "engine/data/asset.h"
#include "engine/data/asset_folders.h"
#include "engine/data/json.h"
#include "engine/data/validate.h"

namespace engine {
namespace {

// Parses assets/<folder>/<name>.json; false with the error in ctx.
bool ParseAsset(const std::string& folder, const std::string& name, Json& out, ReadContext& ctx) {
    // The name goes into the path as it is, so ".." is refused anywhere, even in "a..b";
    // "sub/walk" passes and names a file in a subfolder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        ctx.Error("'" + name + "' is not a name inside the " + folder + " folder");
        return false;
    }
    const std::string file = folder + "/" + name + ".json";
    std::string text, error;
    switch (AssetFolders::Read(file, text, error)) {
        case AssetReader::Status::Ok: break;
        case AssetReader::Status::NotFound: ctx.Error("no file " + file); return false;
        case AssetReader::Status::Failed: ctx.Error(error); return false;
    }
    if (!json::Parse(text, out, error)) {
        ctx.AddLocated(ctx.file() + ": " + error);  // the error carries its own JSON path
        return false;
    }
    return true;
}

// Null when the file could not be parsed. Otherwise the reader decides what comes back, so callers
// judge success by ctx, not by the pointer.
template <class T, class Reader>
std::shared_ptr<T> ReadFile(const std::string& folder, const std::string& name, ReadContext& ctx, Reader reader) {
    Json j;
    if (!ParseAsset(folder, name, j, ctx)) return nullptr;
    return reader(j, name, ctx);
}

// An asset loader: the first error (with file and JSON path) is the load error.
template <class T>
std::shared_ptr<T> LoadForAssets(std::shared_ptr<T> (*read)(const std::string&, ReadContext&),
                                 const std::string& folder, const std::string& name, std::string& error) {
    const std::string file = folder + "/" + name + ".json";
    // A missing file gets its plain message before a ReadContext exists. Empty names and names
    // with ".." skip this test and get ParseAsset's refusal instead.
    if (!name.empty() && name.find("..") == std::string::npos && !AssetFolders::Exists(file)) {
        error = "no file " + file;
        return nullptr;
    }
    ReadContext ctx(file);
    auto asset = read(name, ctx);
    if (!ctx.ok()) {
        error = ctx.errors().front();
        // Three errors give the first one followed by " (and 2 more)".
        if (ctx.errors().size() > 1) error += " (and " + std::to_string(ctx.errors().size() - 1) + " more)";
        return nullptr;
    }
    return asset;
}

// A fresh context per file keeps each error tied to its own file, and a bad file does not stop the
// ones after it.
template <class T>
void CheckFolder(const std::string& folder, std::shared_ptr<T> (*read)(const std::string&, ReadContext&),
                 std::vector<std::string>& errors) {
    for (const std::string& name : AssetNamesIn(folder)) {
        ReadContext ctx(folder + "/" + name + ".json");
        read(name, ctx);
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    }
}
}  // namespace

std::shared_ptr<AnimationClip> ReadClipFile(const std::string& name, ReadContext& ctx) {
    return ReadFile<AnimationClip>("clips", name, ctx, ReadAnimationClip);
}
std::shared_ptr<AnimatorController> ReadControllerFile(const std::string& name, ReadContext& ctx) {
    return ReadFile<AnimatorController>("controllers", name, ctx, ReadAnimatorController);
}
std::shared_ptr<AnimatorOverrideSet> ReadOverrideSetFile(const std::string& name, ReadContext& ctx) {
    return ReadFile<AnimatorOverrideSet>("overrides", name, ctx, ReadAnimatorOverrideSet);
}

// The folder names here must match those in the read functions: LoadForAssets tests for existence
// and labels errors with this one, while the read function opens the file under its own.
void RegisterAnimationAssets() {
    Assets::RegisterLoader<AnimationClip>(
        "clip", [](const std::string& n, std::string& e) { return LoadForAssets(ReadClipFile, "clips", n, e); });
    Assets::RegisterLoader<AnimatorController>("controller", [](const std::string& n, std::string& e) {
        return LoadForAssets(ReadControllerFile, "controllers", n, e);
    });
    Assets::RegisterLoader<AnimatorOverrideSet>("override set", [](const std::string& n, std::string& e) {
        return LoadForAssets(ReadOverrideSetFile, "overrides", n, e);
    });
    AddContentCheck("animation", [](std::vector<std::string>& errors) {
        CheckFolder("clips", ReadClipFile, errors);
        CheckFolder("controllers", ReadControllerFile, errors);
        CheckFolder("overrides", ReadOverrideSetFile, errors);
    });
}

}  // namespace engine
