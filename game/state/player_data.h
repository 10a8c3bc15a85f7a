#pragma once
// PlayerData: the player's progress as it goes into the save file "playerInfo.dat", and the file's
// two faces: the binary stream the game reads and writes, and a JSON form for people (the
// --save-dump and --save-write tools).
#include <array>
#include <cstddef>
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

// The shape of a decoded file where it differs from what the game writes: the stored length of each
// array, and the bytes that follow the end of the record.
struct StoredShape {
    size_t weaponLevel = kWeaponCount;
    size_t unlocked = kWeaponCount;
    size_t unlockedLevel = kMissionCount;
    size_t passedLevel = kMissionCount;
    size_t trailingBytes = 0;

    bool operator==(const StoredShape&) const = default;
};

// Reads a save file's bytes: one object of class "PlayerData" with exactly its twelve members, by
// name, with the right types, decoded from the start of the bytes (whatever follows the end of the
// record is not read). An array may hold any number of entries: those that exist are read over
// `out`'s, entries past a short array's end keep `out`'s values, and entries past 8 or 60 are not
// read. False with a reason, and `out` untouched, when the bytes do not decode.
bool DecodePlayerData(std::span<const uint8_t> bytes, PlayerData& out, std::string& error,
                      StoredShape* shape = nullptr);

// Lines for the log and for --save-dump: how a stored shape differs from the game's own; empty when
// it does not.
std::vector<std::string> DescribeShape(const StoredShape& shape);

// A value the game will not use as stored and what it puts in its place: a weapon level outside
// 0-3 or a quality outside 0-2 becomes the nearest one in range, negative cash or counts become 0,
// and a weapon number outside 0-7 becomes the new player's weapon of that slot.
struct LoadRepair {
    std::string field;  // "weaponLevel[2]", "cash", ...
    int32_t stored = 0;
    int32_t loaded = 0;
    std::string rule;             // "not 0-3", "cannot be negative", ...
    bool newPlayerValue = false;  // the new player's weapon, not the nearest value in range

    bool operator==(const LoadRepair&) const = default;
};

// Replaces, in member order, every value the game cannot use (see LoadRepair); `weapon1Default` and
// `weapon2Default` are the new player's weapons (0 stands in for one outside 0-7 itself).
std::vector<LoadRepair> RepairPlayerData(PlayerData& data, int32_t weapon1Default, int32_t weapon2Default);
// "weaponLevel[2] is 4, not 0-3: loaded as 3"; `showValue` false leaves out the number a new
// player's weapon stands for (the save tools do not know the authored record).
std::string DescribeRepair(const LoadRepair& repair, bool showValue = true);

// Values the game can use as they are: weapon levels 0-3, weapon numbers 0-7, quality 0-2, cash and
// counts not negative. False with every value that is not, named, in `error`.
bool CheckPlayerData(const PlayerData& data, std::string& error);

// JSON with the members as keys, in file order; arrays as JSON arrays.
nlohmann::ordered_json PlayerDataToJson(const PlayerData& data);
// Strict: every member present once, nothing else, right types and lengths, integers in Int32.
// (Keys given twice are a parse error of engine::json::Parse; nlohmann keeps only the last.)
bool PlayerDataFromJson(const nlohmann::json& j, PlayerData& out, std::string& error);

// A decodable file's record exactly as stored (arrays at their stored lengths, out-of-range values
// as they are), in the form of PlayerDataToJson. False with a reason when the bytes do not decode.
bool StoredPlayerDataToJson(std::span<const uint8_t> bytes, nlohmann::ordered_json& out, std::string& error);

}  // namespace game
