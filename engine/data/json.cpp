#include "engine/data/json.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::json {

bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsNull(const Json& j) { return j.is_null(); }
bool IsString(const Json& j) { return j.is_string(); }
size_t Size(const Json& j) { return j.is_array() || j.is_object() ? j.size() : 0; }
const Json& At(const Json& j, size_t index) { return j.at(index); }
const Json* Find(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> out;
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}
std::string TypeName(const Json& j) { return j.type_name(); }
std::string Dump(const Json& j) { return j.dump(); }

bool Parse(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
        return true;
    } catch (const Json::parse_error& e) {
        // e.what() carries "at line L, column C".
        error = e.what();
        return false;
    }
}

bool ParseFile(const std::string& path, Json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), out, error);
}

}  // namespace engine::json
