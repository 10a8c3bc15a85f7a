#include "engine/platform/sdl_asset_reader.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

AssetReader::Status SdlAssetReader::Read(const std::string& path, std::string& bytes, std::string& why) const {
#if !defined(__ANDROID__)
    // stdio opens a folder for reading on Linux and fails only at the read: a folder is no asset.
    // (On Android a relative name is the package's, not the working folder's.)
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = path + " is a folder";
        return Status::NotFound;
    }
#endif
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        why = "no file " + path + " (" + SDL_GetError() + ")";
        return Status::NotFound;
    }
    const Sint64 size = SDL_RWsize(rw);  // -1 where the stream cannot tell
    bytes.clear();
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char chunk[64 * 1024];
    for (;;) {
        const size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk);
        if (n == 0) break;
        bytes.append(chunk, n);
    }
    SDL_RWclose(rw);
    // SDL_RWread says 0 at the end and on a fault alike: a short file is the fault.
    if (size >= 0 && bytes.size() != static_cast<size_t>(size)) {
        why = "cannot read " + path + ": " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes";
        bytes.clear();
        return Status::Failed;
    }
    return Status::Ok;
}

bool SdlAssetReader::List(const std::string& folder, std::vector<std::string>& files) const {
#if defined(__ANDROID__)
    (void)folder;
    (void)files;
    return false;  // SDL_RWops opens files inside the APK but has no way to list its folders
#else
    return FileAssetReader::List(folder, files);
#endif
}

std::optional<std::string> PackagedAssetsFolder() {
#if defined(__ANDROID__)
    return std::string();
#else
    char* base = SDL_GetBasePath();
    if (!base) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(base) / "assets";
    SDL_free(base);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return folder.string();
#endif
}

}  // namespace engine
