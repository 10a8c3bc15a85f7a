/*
 * Resolves asset names against an ordered list of folders through one replaceable reader. The
 * list, the reader and the cached manifests share one mutex; reads and listings work on a copy
 * taken under it, so no file is read while it is held. Reading stops at the first folder that does
 * not answer NotFound, while listing merges all folders, taking a folder's manifest where the
 * reader cannot list it. Changing the folders or the reader drops the cached manifests and raises
 * the generation.
 */
#include "engine/data/asset_folders.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> folders;  // empty: the default
    uint64_t generation = 0;
    std::shared_ptr<const AssetReader> reader;
    // Manifests read for folders that cannot be listed, per folder, until the list changes.
    std::map<std::string, std::shared_ptr<const std::vector<AssetFolders::Entry>>> manifests;
    std::set<std::string> reported;  // folders already logged as unreadable
};

State& TheState() {
    static State s;
    return s;
}

// One shared instance made on first use, so a snapshot holds a reader even when none was
// installed.
std::shared_ptr<const AssetReader> PlainFiles() {
    static const auto plain = std::make_shared<const FileAssetReader>();
    return plain;
}

struct Snapshot {
    std::vector<std::string> folders;
    std::shared_ptr<const AssetReader> reader;
};

// Copies the list and shares ownership of the reader, so a Set or SetReader during a long read
// neither changes the folders being walked nor destroys the reader in use. The defaults are worked
// out here on each call and are not stored in the state.
Snapshot Take() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return {s.folders.empty() ? AssetFolders::DefaultFolders() : s.folders, s.reader ? s.reader : PlainFiles()};
}

// An empty folder adds no slash, which keeps names relative to the package root: "" and "a.json"
// give "a.json", while "data" and "data/" both give "data/a.json".
std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return folder;
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

std::string FolderForMessages(const std::string& folder) { return folder.empty() ? "the package" : folder; }

enum class ManifestStatus { Ok, Missing, Damaged };

// A manifest that was read but does not parse counts as Damaged, just like one that could not be
// read. `out` may then hold the entries before the bad one, so callers use it only on Ok.
ManifestStatus ReadManifest(const AssetReader& reader, const std::string& folder, std::vector<AssetFolders::Entry>& out,
                            std::string& why) {
    std::string text;
    switch (reader.Read(Join(folder, AssetFolders::kManifest), text, why)) {
        case AssetReader::Status::Ok: break;
        case AssetReader::Status::NotFound: return ManifestStatus::Missing;
        case AssetReader::Status::Failed: return ManifestStatus::Damaged;
    }
    return AssetFolders::ParseManifest(text, out, why) ? ManifestStatus::Ok : ManifestStatus::Damaged;
}

// What a folder holds: its listing, else its manifest (kept until the list of folders changes),
// else nothing, said once per folder.
std::vector<std::string> FilesOf(const AssetReader& reader, const std::string& folder) {
    std::vector<std::string> files;
    if (reader.List(folder, files)) return files;
    State& s = TheState();
    {
        // This lock ends with the block, so the manifest is read from storage without blocking
        // other threads; the lock is taken again below to store the result.
        std::lock_guard lock(s.mutex);
        if (auto it = s.manifests.find(folder); it != s.manifests.end()) {
            for (const auto& e : *it->second) files.push_back(e.path);
            return files;
        }
    }
    auto entries = std::make_shared<std::vector<AssetFolders::Entry>>();
    std::string why;
    const ManifestStatus status = ReadManifest(reader, folder, *entries, why);
    std::lock_guard lock(s.mutex);
    if (status != ManifestStatus::Ok) {
        // insert gives true only for a folder not yet in the set, which is what limits the message
        // to one until Set or SetReader clears it.
        if (s.reported.insert(folder).second)
            Log::Error("assets", FolderForMessages(folder) + " cannot be listed and " +
                                     (status == ManifestStatus::Missing
                                          ? std::string("has no ") + AssetFolders::kManifest
                                          : std::string(AssetFolders::kManifest) + " is unreadable: " + why) +
                                     "; its content is not found by listing");
        return files;
    }
    s.manifests[folder] = entries;
    for (const auto& e : *entries) files.push_back(e.path);
    return files;
}

}  // namespace

std::vector<std::string> AssetFolders::Folders() { return Take().folders; }

void AssetFolders::Set(std::vector<std::string> folders) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.folders = std::move(folders);
    s.manifests.clear();
    s.reported.clear();
    // Raised even when the new list equals the old one; the number tells that a Set happened, not
    // that the folders differ.
    ++s.generation;
}

std::vector<std::string> AssetFolders::DefaultFolders() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("SHAMBLE_ASSETS_DIR"); env && *env) return {env};
#if defined(SHAMBLE_SOURCE_ASSETS_DIR) && defined(SHAMBLE_GENERATED_ASSETS_DIR)
    return {SHAMBLE_SOURCE_ASSETS_DIR, SHAMBLE_GENERATED_ASSETS_DIR};
#else
    return {""};
#endif
}

uint64_t AssetFolders::generation() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

void AssetFolders::SetReader(std::shared_ptr<const AssetReader> reader) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.reader = std::move(reader);
    // The manifests and the reported folders were found through the previous reader and say
    // nothing about the new one.
    s.manifests.clear();
    s.reported.clear();
    ++s.generation;
}

bool AssetFolders::IsName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "a/" the second round starts at 2, the
    // size, and gets an empty step, which is refused.
    while (start <= name.size()) {
        // find gives npos for the last step; min turns that into the end of the name.
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view step = name.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    // The loop splits at '/' only, so a backslash, which also separates folders on Windows, would
    // hide steps from it. A NUL would cut the path short wherever it is passed on as a C string.
    return name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

AssetReader::Status AssetFolders::Read(const std::string& name, std::string& bytes, std::string& why) {
    if (!IsName(name)) {
        why = "'" + name + "' is not a name inside the assets";
        return AssetReader::Status::NotFound;
    }
    // One snapshot serves the whole search, so folders and reader belong together.
    const Snapshot snap = Take();
    for (const std::string& folder : snap.folders) {
        std::string folderWhy;
        switch (snap.reader->Read(Join(folder, name), bytes, folderWhy)) {
            case AssetReader::Status::Ok: return AssetReader::Status::Ok;
            // Continues the folder loop, not the switch; this folder's own reason is dropped, and
            // the message after the loop speaks for all of them.
            case AssetReader::Status::NotFound: continue;
            case AssetReader::Status::Failed: why = name + ": " + folderWhy; return AssetReader::Status::Failed;
        }
    }
    why = "no file " + name;
    return AssetReader::Status::NotFound;
}

bool AssetFolders::ReadJson(const std::string& name, Json& out, std::string& error) {
    std::string text;
    // A missing and an unreadable file both end here with `error` filled in by Read; `out` keeps
    // its old value on any failure, since the parser assigns it only at the end.
    if (Read(name, text, error) != AssetReader::Status::Ok) return false;
    return json::Parse(text, out, error);
}

// Reads the whole file to answer, so it costs as much as Read; a file that is there but fails to
// read counts as absent.
bool AssetFolders::Exists(const std::string& name) {
    std::string bytes, why;
    return Read(name, bytes, why) == AssetReader::Status::Ok;
}

std::vector<std::string> AssetFolders::List(const std::string& dir) {
    // Trailing slashes are dropped before the name check, which would refuse them: "scenes/" and
    // "scenes" list the same files, and "/" becomes "", which lists everything.
    std::string prefix = dir;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !IsName(prefix)) return {};
    // With the slash, "scenes" matches "scenes/a.json" but not "scenes2/a.json".
    if (!prefix.empty()) prefix += '/';
    const Snapshot snap = Take();
    // The set both sorts the names and merges a file that several folders hold into one.
    std::set<std::string> names;
    for (const std::string& folder : snap.folders)
        for (const std::string& f : FilesOf(*snap.reader, folder))
            if (f.size() > prefix.size() && f.compare(0, prefix.size(), prefix) == 0)
                names.insert(f.substr(prefix.size()));
    // The manifest describes its folder; it is none of the content.
    if (prefix.empty()) names.erase(kManifest);
    return {names.begin(), names.end()};
}

// Goes to the reader for each manifest instead of the cached copy that List uses, so it judges
// what is stored now. Problems are collected over all folders rather than stopping at the first.
std::vector<std::string> AssetFolders::Check() {
    std::vector<std::string> errors;
    const Snapshot snap = Take();
    for (const std::string& folder : snap.folders) {
        std::vector<std::string> files;
        const bool listed = snap.reader->List(folder, files);
        std::vector<Entry> manifest;
        std::string why;
        const ManifestStatus status = ReadManifest(*snap.reader, folder, manifest, why);
        const std::string where = Join(FolderForMessages(folder), kManifest);
        const std::string rebuild = " (the build writes the manifest: build again)";
        // Without a listing the manifest is the only source of names, so the check runs from it:
        // each entry is read in full and its size compared.
        if (!listed) {
            if (status == ManifestStatus::Missing)
                errors.push_back(FolderForMessages(folder) + ": the assets folder does not exist");
            else if (status == ManifestStatus::Damaged) errors.push_back(where + ": " + why);
            // A package packed with another tree's manifest: every file it names must be there, at
            // its size (what it does not name cannot be seen from here).
            for (const Entry& e : status == ManifestStatus::Ok ? manifest : std::vector<Entry>{}) {
                std::string bytes, readWhy;
                switch (snap.reader->Read(Join(folder, e.path), bytes, readWhy)) {
                    case AssetReader::Status::Ok:
                        if (bytes.size() != e.size)
                            errors.push_back(where + ": stale: " + e.path + " has " + std::to_string(bytes.size()) +
                                             " bytes, the manifest says " + std::to_string(e.size) + rebuild);
                        break;
                    case AssetReader::Status::NotFound:
                        errors.push_back(where + ": stale: " + e.path + " is in the manifest but not in the folder" +
                                         rebuild);
                        break;
                    case AssetReader::Status::Failed: errors.push_back(where + ": " + readWhy); break;
                }
            }
            continue;
        }
        if (status == ManifestStatus::Missing) continue;  // a test's folder, or a tree the build has not seen
        if (status == ManifestStatus::Damaged) {
            errors.push_back(where + ": " + why);
            continue;
        }
        // A listable folder's manifest must say what a phone would find: every file, at its size.
        std::map<std::string, uint64_t> inManifest;
        // Entries are crossed off as the listing is walked. With files a and b and a manifest
        // naming a and c, b is reported as missing from the manifest, a is erased, and c is left
        // for the last loop to report as missing from the folder.
        for (const Entry& e : manifest) inManifest[e.path] = e.size;
        for (const std::string& f : files) {
            // The manifest lies in the folder it describes and would otherwise be reported for not
            // naming itself.
            if (f == kManifest) continue;
            const auto it = inManifest.find(f);
            std::string bytes, readWhy;
            if (it == inManifest.end()) {
                errors.push_back(where + ": stale: " + f + " is in the folder but not in the manifest" + rebuild);
                continue;
            }
            if (snap.reader->Read(Join(folder, f), bytes, readWhy) == AssetReader::Status::Ok &&
                bytes.size() != it->second)
                errors.push_back(where + ": stale: " + f + " has " + std::to_string(bytes.size()) +
                                 " bytes, the manifest says " + std::to_string(it->second) + rebuild);
            inManifest.erase(it);
        }
        for (const auto& [path, size] : inManifest)
            errors.push_back(where + ": stale: " + path + " is in the manifest but not in the folder" + rebuild);
    }
    return errors;
}

// `out` is cleared only once a "files" array is found, and an error in a later entry leaves the
// earlier ones in it; the contents count only when the result is true.
bool AssetFolders::ParseManifest(std::string_view text, std::vector<Entry>& out, std::string& error) {
    Json j;
    if (!json::Parse(text, j, error)) return false;
    const Json* files = json::Find(j, "files");
    if (!files || !files->is_array()) {
        error = "expected {\"files\": [{\"path\": ..., \"size\": ...}, ...]}";
        return false;
    }
    out.clear();
    std::set<std::string> seen;
    for (size_t i = 0; i < files->size(); ++i) {
        const Json& f = (*files)[i];
        const std::string at = "/files/" + std::to_string(i) + ": ";
        // Find gives null when the entry is not an object, so an element such as 5 is refused by
        // the test below instead of throwing.
        const Json* path = json::Find(f, "path");
        const Json* size = json::Find(f, "size");
        // The parser stores whole numbers of 0 or more as unsigned, so -1, 1.5 and also 2.0 are
        // refused.
        if (!path || !path->is_string() || !size || !size->is_number_unsigned()) {
            error = at + "each entry needs a string \"path\" and a whole \"size\" of 0 or more";
            return false;
        }
        Entry e{path->get<std::string>(), size->get<uint64_t>()};
        if (!IsName(e.path)) {
            error = at + "'" + e.path + "' is not a name inside the folder";
            return false;
        }
        // `seen` keeps its own copy of the path, so the entry can be moved into `out` afterwards.
        if (!seen.insert(e.path).second) {
            error = at + e.path + " is listed twice";
            return false;
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return true;
}

}  // namespace engine
