#pragma once
// SaveData: the player's progress for the whole run of the game, on the persistent object tagged
// "GameController", and its save file "playerInfo.dat" in the persistent data folder. Other
// components change its fields directly and then call Save(), which rewrites the whole file.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "game/state/player_data.h"

namespace game {

class SaveData : public engine::Component {
public:
    // The one live instance; later copies destroy their own object when they are created.
    static inline engine::Ref<SaveData> instance;

    // Maintenance switches: while set, the file is deleted / the record saved every frame.
    bool deleteData = false;
    bool saveSettingsForEditor = false;

    // A new player's values are authored on the game-controller object.
    int cash = 0;
    std::array<int, kWeaponCount> weaponLevel{};    // per weapon number 0-7: level 0-3
    std::array<bool, kWeaponCount> unlocked{};      // per weapon number: bought
    std::array<bool, kMissionCount> passedLevel{};  // mission n at entry n-1: won
    int weapon1 = 0;                                // weapon number 0-7 in slot 1
    int weapon2 = 0;                                // weapon number 0-7 in slot 2
    int grenadeCount = 0;
    int medkitCount = 0;
    bool bloodEffects = false;
    int qualityLevel = 0;                             // 0 low, 1 medium, 2 high
    std::array<bool, kMissionCount> unlockedLevel{};  // mission n at entry n-1: may be started
    bool firstTime = false;                           // true until the first mission is won

    static void Describe(engine::Schema<SaveData>& s);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Going to the background saves the record: a phone may end the game there without a word.
    void OnApplicationPause(bool paused) override;

    // Writes the whole record; false (the old file kept whole) when it cannot be written.
    bool Save();
    // Reads the file into the fields and on into PlayerStats, WeaponUpgrades and the engine's
    // quality level; false (fields untouched) when there is no file, an empty one, something other
    // than a regular file, or one that cannot be decoded (a copy of it is then kept beside it). A
    // value the game cannot use is loaded as the nearest one it can (see RepairPlayerData), with a
    // log line each.
    bool Load();
    // Deletes the file; the fields stay, and the next Save() writes it again.
    void Delete();

    PlayerData ToPlayerData() const;

    // <persistent data folder>/playerInfo.dat
    static std::string FilePath();
    // How much of the file is read: a real record is about 500 bytes; a longer file is read from
    // its start like any other (only a record whose arrays run to many thousand entries does not
    // fit, and is then taken for a damaged file).
    static constexpr size_t kMaxRecordBytes = 64 * 1024;
    // Copies of files that could not be decoded ("playerInfo.dat.damaged.<n>") kept at most.
    static constexpr int kKeptDamagedCopies = 5;

private:
    // The new player's equipped weapons, as authored: what stands in for a stored weapon number
    // outside 0-7. Taken when the component starts, before the file is loaded.
    std::optional<std::pair<int, int>> newPlayerWeapons_;
};

}  // namespace game
