#pragma once
// PlayerData: the player's progress as it goes into the save file "playerInfo.dat", and the file's
// two faces: the binary stream the game reads and writes, and a JSON form for people (the
// --save-dump and --save-write tools).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

constexpr int kWeaponCount = 8;    // weapon numbers 0-7
constexpr int kMissionCount = 60;  // missions 1-60, mission n at entry n-1
constexpr int kWeaponLevels = 4;   // upgrade levels 0-3
constexpr int kQualityLevels = 3;  // 0 low, 1 medium, 2 high

// Members in the order of the file (passedLevel comes last there).
struct PlayerData {
    int32_t cash = 0;
    std::array<int32_t, kWeaponCount> weaponLevel{};
    std::array<bool, kWeaponCount> unlocked{};
    int32_t weapon1 = 0;
    int32_t weapon2 = 0;
    int32_t grenadeCount = 0;
    int32_t medkitCount = 0;
    bool bloodEffects = false;
    int32_t qualityLevel = 0;
    std::array<bool, kMissionCount> unlockedLevel{};
    bool firstTime = false;
    std::array<bool, kMissionCount> passedLevel{};

    bool operator==(const PlayerData&) const = default;
};

// The fixed name of the code module that defines PlayerData, written into every save file.
extern const char* const kPlayerDataLibraryName;

std::vector<uint8_t> EncodePlayerData(const PlayerData& data);

// Reads a save file's bytes: one object of class "PlayerData" with exactly its twelve members, by
// name, with the right types and array lengths. False with a reason, and `out` untouched, otherwise.
bool DecodePlayerData(std::span<const uint8_t> bytes, PlayerData& out, std::string& error);

// Values the game can use: weapon levels 0-3, weapon numbers 0-7, quality 0-2, counts not negative.
// A file that decodes but fails this is treated as damaged: the game indexes tables with these.
bool CheckPlayerData(const PlayerData& data, std::string& error);

// JSON with the members as keys, in file order; arrays as JSON arrays.
nlohmann::ordered_json PlayerDataToJson(const PlayerData& data);
// Strict: every member present once, nothing else, right types and lengths, integers in Int32.
bool PlayerDataFromJson(const nlohmann::json& j, PlayerData& out, std::string& error);

}  // namespace game
