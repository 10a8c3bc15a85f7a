/*
 * Reads plain files and lists folders through the C++ library, keeping no state between calls. A
 * path that is no regular file is reported as a miss and trouble past that point as a failure, so
 * a caller that tries several folders can tell the two apart.
 */
#include "engine/core/asset_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

AssetReader::Status FileAssetReader::Read(const std::string& path, std::string& bytes, std::string& why) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder of that name is no asset (and ifstream would "open" it on some systems).
    if (!fs::is_regular_file(path, ec)) {
        why = "no file " + path;
        return Status::NotFound;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot open " + path;
        return Status::Failed;
    }
    // The stream was opened at its end, so the position is the size in bytes; -1 means it could
    // not be told.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        why = "cannot read " + path;
        return Status::Failed;
    }
    // One read of the whole file: fonts are 700 kB, levels a few hundred.
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and is Ok with no bytes; a short read fails the stream.
    if (size > 0 && !in.read(bytes.data(), size)) {
        why = "cannot read " + path;
        bytes.clear();
        return Status::Failed;
    }
    return Status::Ok;
}

bool FileAssetReader::List(const std::string& folder, std::vector<std::string>& files) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    files.clear();
    const fs::path root(folder);
    // The error_code forms keep the walk from throwing. An error ends it and returns false, with
    // the paths found so far left in `files`.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // Under root "data", "data/a/b.txt" is stored as "a/b.txt".
        if (it->is_regular_file(typeError)) files.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return !ec;
}

}  // namespace engine
