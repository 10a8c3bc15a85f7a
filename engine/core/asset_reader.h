#pragma once
// Reading the game's shipped content by path. A phone has no loose files for it (an APK keeps them
// inside the package, an iOS bundle in its resources), so content is read through an AssetReader
// and never opened as a file by whoever needs it: the SDL platform reads through SDL_RWops
// (engine/platform/sdl_asset_reader.h), tools, tests and the null back end read plain files.
// Which folders are searched, and by what relative names, is the data layer's (engine/data/asset_folders.h).
#include <string>
#include <vector>

namespace engine {

class AssetReader {
public:
    virtual ~AssetReader() = default;

    enum class Status {
        Ok,
        NotFound,  // nothing of that name: the next folder may have it
        Failed,    // there, but not read whole (an I/O fault): an error, not a miss
    };
    // The whole file at `path` into `bytes`; on NotFound and Failed `why` says what went wrong.
    virtual Status Read(const std::string& path, std::string& bytes, std::string& why) const = 0;

    // Every regular file under `folder`, at any depth, as paths relative to it with '/' between
    // folders, sorted. False when the folder cannot be listed: there is no such folder, or the
    // platform keeps its content where nothing can be listed (a phone's package), in which case the
    // folder's manifest says what it holds.
    virtual bool List(const std::string& folder, std::vector<std::string>& files) const = 0;
};

// Plain files through the C++ library: the desktop's folders, for the null back end and the tools.
class FileAssetReader : public AssetReader {
public:
    Status Read(const std::string& path, std::string& bytes, std::string& why) const override;
    bool List(const std::string& folder, std::vector<std::string>& files) const override;
};

}  // namespace engine
