#pragma once
// `shamble --validate`: loads every scene and template and reports each content error with file and
// JSON path. Modules add checks of their own kinds of file (clips, controllers, tables).
#include <functional>
#include <string>
#include <vector>

namespace engine {

using ContentCheck = std::function<void(std::vector<std::string>& errors)>;
void AddContentCheck(std::string name, ContentCheck check);

// A scene the code loads by name (SceneManager::LoadScene and friends): --validate reports it when
// it is missing, since nothing else would until a player reached that point. `loadedBy` names the
// component that loads it, for the message.
void RequireScene(std::string name, std::string loadedBy);
// On by default. Tests that validate a small content folder of their own (no FirstScene, maybe no
// scenes at all) switch it off: the scenes folder and the required scenes are then not asked for.
void SetRequiredScenesChecked(bool checked);

// Names of the JSON files under assets/<folder> (recursively, without ".json", sorted): the assets
// of one kind, for checks that read them all.
std::vector<std::string> AssetNamesIn(const std::string& folder);

// Every error found, in a stable order; empty when the content is sound.
std::vector<std::string> ValidateContent();

}  // namespace engine
