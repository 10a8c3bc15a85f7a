#pragma once
// Narrow access to parsed JSON for headers that must not pull in the whole JSON library (every
// component's Describe uses the field readers of schema.h).
#include <nlohmann/json_fwd.hpp>
#include <cstddef>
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
std::vector<std::string> Keys(const Json& j);
std::string TypeName(const Json& j);
std::string Dump(const Json& j);
// Parses text with comments allowed; on failure returns false and a message with line and column.
bool Parse(std::string_view text, Json& out, std::string& error);
bool ParseFile(const std::string& path, Json& out, std::string& error);
}  // namespace json

}  // namespace engine
