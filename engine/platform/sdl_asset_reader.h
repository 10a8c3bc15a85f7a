#pragma once
// The SDL platform's content: read through SDL_RWops, which opens a relative name inside an
// Android APK's assets (after the app's internal storage) and a path inside an iOS bundle as it
// opens a desktop file, so one reader serves every platform SDL runs on.
#include <optional>
#include <string>

#include "engine/core/asset_reader.h"

namespace engine {

class SdlAssetReader : public FileAssetReader {
public:
    Status Read(const std::string& path, std::string& bytes, std::string& why) const override;
    // Desktop folders are listed as plain folders; an Android package cannot be listed (its
    // manifest is read instead).
    bool List(const std::string& folder, std::vector<std::string>& files) const override;
};

// The content shipped with the program itself: "" (the package root) on Android;
// <SDL_GetBasePath()>/assets where that folder exists (an iOS bundle's resources, a desktop game
// installed with its assets beside it); nothing otherwise (a development build, whose content is
// found as AssetFolders::DefaultFolders says).
std::optional<std::string> PackagedAssetsFolder();

}  // namespace engine
