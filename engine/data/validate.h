#pragma once
// `shamble --validate`: loads every scene and template and reports each content error with file and
// JSON path. Modules add checks of their own kinds of file (clips, controllers, tables).
#include <functional>
#include <string>
#include <vector>

namespace engine {

using ContentCheck = std::function<void(std::vector<std::string>& errors)>;
void AddContentCheck(std::string name, ContentCheck check);

// Names of the JSON files under assets/<folder> (recursively, without ".json", sorted): the assets
// of one kind, for checks that read them all.
std::vector<std::string> AssetNamesIn(const std::string& folder);

// Every error found, in a stable order; empty when the content is sound.
std::vector<std::string> ValidateContent();

}  // namespace engine
