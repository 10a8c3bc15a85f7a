#pragma once
// Narrow access to parsed JSON for headers that must not pull in the whole JSON library (every
// component's Describe uses the field readers of schema.h).
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace json {
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsNull(const Json& j);
bool IsString(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t index);
const Json* Find(const Json& j, std::string_view key);  // null if absent or j is no object
// A number a float holds: finite and within its range (1e39 is not). False for anything else.
bool ToFloat(const Json& j, float& out);
// An integer within the 32-bit range (JSON integers only). False for anything else.
bool ToInt32(const Json& j, int& out);
// The string at `key` of an object; `fallback` when j is no object, the key is absent or its value
// is no string (whoever reads the field reports that).
std::string StringOr(const Json& j, std::string_view key, std::string fallback);
std::vector<std::string> Keys(const Json& j);
std::string TypeName(const Json& j);
std::string Dump(const Json& j);
// Deepest nesting of arrays and objects a content file may have. Our own files stay under 30; the
// readers that walk a document recurse, so a limit keeps a deep file from running out of stack.
constexpr size_t kMaxDepth = 128;
// Parses text with comments allowed. Refused, with the JSON path of the fault and, where the parser
// knows it, its line and column ("/objects/3/speed: line 9, column 20: number overflow parsing
// '1e400'"): anything that is not JSON, a number no double can hold, a key given twice in one
// object (nlohmann would keep the last silently), nesting deeper than kMaxDepth.
// (Content files are read by name through AssetFolders::ReadJson, engine/data/asset_folders.h.)
bool Parse(std::string_view text, Json& out, std::string& error);
}  // namespace json

}  // namespace engine
