#pragma once
// Where the game's content is found: a list of folders searched in order for each relative asset
// name ("scenes/Level1.json", "fonts/DejaVuSans.ttf"), read through the AssetReader the platform
// installed (plain files unless told otherwise). A test lays a folder of its own over the shipped
// content by putting it first; the game has one folder, or two in a development tree (the source
// tree's assets/ and what the build made, such as the baked navigation meshes).
//
// Folders are listed where they can be (desktop folders); where they cannot (a phone's package)
// their manifest, `manifest.json` at the folder's root, written by the build, says what they hold.
//
// Everything here may be called from the scene loader's worker thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_reader.h"
#include "engine/data/json.h"

namespace engine {

class AssetFolders {
public:
    static constexpr const char* kManifest = "manifest.json";

    // The folders searched, first first. "" is the package root of the platform's reader (an
    // Android APK's assets).
    static std::vector<std::string> Folders();
    // Replaces the list (a test's fixture folder before the shipped one; --assets DIR). An empty
    // list brings back DefaultFolders().
    static void Set(std::vector<std::string> folders);
    // SHAMBLE_ASSETS_DIR when set; else, in a desktop build, the source tree's assets and the
    // build's generated assets (a development fallback a phone build does not compile in); else
    // the package root.
    static std::vector<std::string> DefaultFolders();
    // Changes on every Set, so that whoever keeps what it read can tell it is from other folders.
    static uint64_t generation();

    // The reader every asset is read through; null brings back plain files.
    static void SetReader(std::shared_ptr<const AssetReader> reader);

    // A relative name inside the folders: not empty, not absolute, no "." or ".." step, no empty
    // step, no backslash. Everything else is refused before any folder is asked.
    static bool IsName(std::string_view name);

    // The bytes of asset `name` from the first folder that has it. NotFound (with `why` naming
    // the asset) when none has it or the name is no asset name; Failed when a folder has it but
    // it cannot be read (that folder's copy is not skipped over for a later one).
    static AssetReader::Status Read(const std::string& name, std::string& bytes, std::string& why);
    // Read and parse a JSON asset (comments allowed, as every content file). `error` is "no file
    // <name>" when it is missing, else the reason or the parse error with its JSON path.
    static bool ReadJson(const std::string& name, Json& out, std::string& error);
    static bool Exists(const std::string& name);

    // Every file under the relative folder `dir` ("" for all) in any of the folders, as names
    // relative to `dir`, sorted and each once. A folder that cannot be listed answers from its
    // manifest; one with neither is logged and contributes nothing.
    static std::vector<std::string> List(const std::string& dir);

    // Content checks of the folders themselves, for --validate: a folder that can be neither
    // listed nor read through a manifest ("<folder>: the assets folder does not exist"), and a
    // manifest that does not match the folder it lies in (a file added, removed or changed since
    // the build wrote it: the game on a phone would miss it or read a stale list).
    static std::vector<std::string> Check();

    // The manifest's text for the files of a folder: {"files": [{"path", "size"}...]}, sorted by
    // path. The build writes it (cmake/asset_manifest.cmake); this is the reader's own idea of
    // the format, for tests.
    struct Entry {
        std::string path;
        uint64_t size = 0;
        bool operator==(const Entry&) const = default;
    };
    static bool ParseManifest(std::string_view text, std::vector<Entry>& out, std::string& error);
};

}  // namespace engine
