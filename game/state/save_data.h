#pragma once
// SaveData: the player's progress for the whole run of the game, on the persistent object tagged
// "GameController", and its save file "playerInfo.dat" in the persistent data folder. Other
// components change its fields directly and then call Save(), which rewrites the whole file.
#include <array>
#include <string>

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
    std::array<int, kWeaponCount> weaponLevel{};     // per weapon number 0-7: level 0-3
    std::array<bool, kWeaponCount> unlocked{};       // per weapon number: bought
    std::array<bool, kMissionCount> passedLevel{};   // mission n at entry n-1: won
    int weapon1 = 0;                                 // weapon number 0-7 in slot 1
    int weapon2 = 0;                                 // weapon number 0-7 in slot 2
    int grenadeCount = 0;
    int medkitCount = 0;
    bool bloodEffects = false;
    int qualityLevel = 0;                            // 0 low, 1 medium, 2 high
    std::array<bool, kMissionCount> unlockedLevel{}; // mission n at entry n-1: may be started
    bool firstTime = false;                          // true until the first mission is won

    static void Describe(engine::Schema<SaveData>& s);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Writes the whole record; false (the old file kept whole) when it cannot be written.
    bool Save();
    // Reads the file into the fields and on into PlayerStats and the engine's quality level; false
    // (fields untouched) when there is no file, an empty one or one that cannot be decoded.
    bool Load();
    // Deletes the file; the fields stay, and the next Save() writes it again.
    void Delete();

    PlayerData ToPlayerData() const;

    // <persistent data folder>/playerInfo.dat
    static std::string FilePath();
    // Largest file the game will read; a real one is about 500 bytes.
    static constexpr size_t kMaxFileBytes = 64 * 1024;
};

}  // namespace game
