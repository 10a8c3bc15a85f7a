/*
 * Supplies mission names in capitals from a JSON table, with a numbered name where the table has
 * none. MissionName fills a process-wide cache through Read and logs the faults found.
 * CheckMissionTable runs the same Read on an array of its own, so it reports faults without
 * touching the cache.
 */
#include "game/frontend/mission_names.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/data/json.h"
#include "game/state/player_data.h"

namespace game {
namespace {

constexpr const char* kTable = "tables/missions.json";

// Reads the table into `names` (index = mission - 1); every fault goes to `errors`.
void Read(std::array<std::string, kMissionCount>& names, std::vector<std::string>& errors) {
    // A missing table is no error: the names stay empty and MissionName falls back to the number.
    if (!engine::AssetFolders::Exists(kTable)) return;
    engine::Json j;
    std::string error;
    if (!engine::AssetFolders::ReadJson(kTable, j, error)) {
        errors.push_back(std::string(kTable) + ": " + error);
        return;
    }
    const auto it = j.find("missions");
    if (!j.is_object() || it == j.end() || !it->is_array()) {
        errors.push_back(std::string(kTable) + ": expected {\"missions\": [...]}");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const engine::Json& m = (*it)[i];
        const std::string where = std::string(kTable) + ": /missions/" + std::to_string(i) + ": ";
        // The order matters: contains must come before the lookup by key, because reading an
        // absent key of a const JSON object is undefined.
        if (!m.is_object() || !m.contains("number") || !m["number"].is_number_integer() || !m.contains("name") ||
            !m["name"].is_string()) {
            errors.push_back(where + "each entry needs an integer \"number\" and a string \"name\"");
            continue;
        }
        const int n = m["number"].get<int>();
        if (n < 1 || n > kMissionCount) {
            errors.push_back(where + "number must be 1 to 60, found " + std::to_string(n));
            continue;
        }
        std::string& slot = names[static_cast<size_t>(n - 1)];
        // A repeated number is reported, and the later entry's name replaces the earlier one.
        if (!slot.empty()) errors.push_back(where + "mission " + std::to_string(n) + " is listed twice");
        slot = m["name"].get<std::string>();
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        for (char& c : slot) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

struct Cache {
    bool loaded = false;
    uint64_t from = 0;  // AssetFolders::generation() of the folders the names were read from
    std::array<std::string, kMissionCount> names;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

std::string MissionName(int number) {
    Cache& c = TheCache();
    // Read again when the asset folders' generation has changed, since the names may come from
    // other folders.
    if (!c.loaded || c.from != engine::AssetFolders::generation()) {
        c.from = engine::AssetFolders::generation();
        c.names = {};
        std::vector<std::string> errors;
        Read(c.names, errors);
        for (const auto& e : errors) engine::Log::Error("menu", e);
        // Set even when Read found faults, so a bad table is logged once per load and not at every
        // call.
        c.loaded = true;
    }
    if (number >= 1 && number <= kMissionCount && !c.names[static_cast<size_t>(number - 1)].empty())
        return c.names[static_cast<size_t>(number - 1)];
    return "MISSION " + std::to_string(number);
}

void ForgetMissionNames() {
    Cache& c = TheCache();
    // Forces a new read at the next MissionName call, even if the generation is unchanged.
    c.loaded = false;
}

std::vector<std::string> CheckMissionTable() {
    std::array<std::string, kMissionCount> names;
    std::vector<std::string> errors;
    Read(names, errors);
    return errors;
}

}  // namespace game
