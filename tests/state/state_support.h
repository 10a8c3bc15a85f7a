#pragma once
// Shared by the state tests: fixture files, sample records, and a hand-written save stream whose
// shape each test can bend (ids, array order, declared lengths, ...).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/state/player_data.h"

namespace test {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
std::filesystem::path FixturePath(const std::string& name);  // tests/fixtures/save/<name>

// The record written beside each fixture: "cash=1250 weaponLevel=3,2,... unlocked=True,False,...
// unlockedLevel=0110..." (arrays of missions as digits).
game::PlayerData ParseFixtureRecord(const std::string& text);

// A record with every member different from a new one, including the last weapon and mission.
game::PlayerData SampleRecord();

// How to write a save stream by hand.
struct StreamShape {
    int32_t rootId = 1;
    int32_t majorVersion = 1;
    int32_t minorVersion = 0;
    int32_t libraryId = 2;
    std::string libraryName = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::string className = "PlayerData";
    std::optional<int32_t> memberCount;                // declared; the twelve members follow anyway
    std::array<int32_t, 4> arrayIds{3, 4, 5, 6};       // weaponLevel, unlocked, unlockedLevel, passedLevel
    std::array<int32_t, 4> referencedIds{0, 0, 0, 0};  // 0: the array's own id
    std::array<int, 4> arrayOrder{0, 1, 2, 3};         // order of the array records
    std::optional<int32_t> weaponLevelDeclaredLength;  // written as the first array's length
    bool inlineArrays = false;                         // arrays in place of their member references
    bool arraysBeforeClass = false;
    uint8_t trueByte = 1;           // how a true Boolean is written
    std::vector<uint8_t> trailing;  // after the message end
};
std::vector<uint8_t> WritePlayerStream(const game::PlayerData& d, const StreamShape& shape = {});

// Offset of the library name's length prefix in every stream written here and by the game.
constexpr size_t kLibraryNameOffset = 1 + 16 + 1 + 4;
// The bytes with the library name cut out (for comparing streams written with other names).
std::vector<uint8_t> WithoutLibraryName(const std::vector<uint8_t>& stream);

}  // namespace test
