#include "game/state/save_data.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/state/atomic_file.h"
#include "game/state/player_stats.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {

void SaveData::Describe(engine::Schema<SaveData>& s) {
    s.Field("deleteData", &SaveData::deleteData)
        .Field("saveSettingsForEditor", &SaveData::saveSettingsForEditor)
        .Field("cash", &SaveData::cash)
        .Field("weaponLevel", &SaveData::weaponLevel)
        .Field("unlocked", &SaveData::unlocked)
        .Field("passedLevel", &SaveData::passedLevel)
        .Field("weapon1", &SaveData::weapon1)
        .Field("weapon2", &SaveData::weapon2)
        .Field("grenadeCount", &SaveData::grenadeCount)
        .Field("medkitCount", &SaveData::medkitCount)
        .Field("bloodEffects", &SaveData::bloodEffects)
        .Field("qualityLevel", &SaveData::qualityLevel)
        .Field("unlockedLevel", &SaveData::unlockedLevel)
        .Field("firstTime", &SaveData::firstTime)
        .Method("Save", &SaveData::Save)
        .Method("Load", &SaveData::Load)
        .Method("Delete", &SaveData::Delete);
}

void SaveData::Awake() {
    if (instance && instance.get() != this) {
        // A later scene brought another game controller: the first one keeps the record.
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void SaveData::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void SaveData::Start() {
    // A first start picks the quality from the device; a save file, if any, overrides it below.
    if (firstTime) qualityLevel = engine::Application::systemMemorySize() > 2999 ? 1 : 0;
    newPlayerWeapons_ = std::make_pair(weapon1, weapon2);
    Load();
}

void SaveData::Update() {
    if (saveSettingsForEditor) Save();
    if (deleteData) Delete();
}

std::string SaveData::FilePath() { return engine::Application::persistentDataPath() + "/playerInfo.dat"; }

PlayerData SaveData::ToPlayerData() const {
    PlayerData d;
    d.cash = cash;
    for (size_t i = 0; i < weaponLevel.size(); ++i) {
        d.weaponLevel[i] = weaponLevel[i];
        d.unlocked[i] = unlocked[i];
    }
    d.weapon1 = weapon1;
    d.weapon2 = weapon2;
    d.grenadeCount = grenadeCount;
    d.medkitCount = medkitCount;
    d.bloodEffects = bloodEffects;
    d.qualityLevel = qualityLevel;
    for (size_t i = 0; i < unlockedLevel.size(); ++i) {
        d.unlockedLevel[i] = unlockedLevel[i];
        d.passedLevel[i] = passedLevel[i];
    }
    d.firstTime = firstTime;
    return d;
}

void SaveData::OnApplicationPause(bool paused) {
    if (paused) Save();
}

bool SaveData::Save() {
    const std::vector<uint8_t> bytes = EncodePlayerData(ToPlayerData());
    std::string error;
    if (!WriteFileAtomically(FilePath(), bytes, error)) {
        // Nothing to show the player; the previous file is still whole and the next change retries.
        engine::Log::Warning("save", "playerInfo.dat not saved: " + error);
        return false;
    }
    return true;
}

bool SaveData::Load() {
    const std::string path = FilePath();
    std::vector<uint8_t> bytes;
    uint64_t fileSize = 0;
    std::string error;
    switch (ReadFileStart(path, kMaxRecordBytes, bytes, fileSize, error)) {
        case ReadResult::Missing: return false;
        case ReadResult::NotRegular:
        case ReadResult::Error:
            // Not ours to copy or replace by hand; the next save puts a file in its place.
            engine::Log::Warning("save", "playerInfo.dat cannot be read, keeping the current record: " + error);
            return false;
        case ReadResult::Ok: break;
    }
    if (fileSize == 0) return false;

    // Decoded over the current record: entries a short array lacks keep their values.
    PlayerData d = ToPlayerData();
    StoredShape shape;
    if (!DecodePlayerData(bytes, d, error, &shape)) {
        // Only a file that does not decode at all is set aside: the record stays as it is, the next
        // save replaces the file, and a copy is kept for support beside earlier ones.
        std::string copyError;
        const std::string copy = KeepDamagedCopy(path, kKeptDamagedCopies, copyError);
        engine::Log::Warning("save", "playerInfo.dat cannot be read, keeping the current record: " + error +
                                         (copy.empty() ? " (no copy kept: " + copyError + ")"
                                                       : " (a copy is kept as " +
                                                             std::filesystem::path(copy).filename().string() + ")"));
        return false;
    }
    shape.trailingBytes += static_cast<size_t>(fileSize - bytes.size());  // past what was read
    for (const std::string& line : DescribeShape(shape)) engine::Log::Warning("save", "playerInfo.dat: " + line);
    // One bad value costs that value, not the player's progress: it becomes the nearest one the
    // game can use (tables are indexed with these).
    const int32_t weapon1Default = newPlayerWeapons_ ? newPlayerWeapons_->first : weapon1;
    const int32_t weapon2Default = newPlayerWeapons_ ? newPlayerWeapons_->second : weapon2;
    for (const LoadRepair& r : RepairPlayerData(d, weapon1Default, weapon2Default))
        engine::Log::Warning("save", "playerInfo.dat: " + DescribeRepair(r));

    PlayerStats* stats = GetComponent<PlayerStats>();
    WeaponUpgrades* upgrades = GetComponent<WeaponUpgrades>();
    cash = d.cash;
    if (stats) stats->cash = d.cash;
    for (size_t i = 0; i < weaponLevel.size(); ++i) {
        weaponLevel[i] = d.weaponLevel[i];
        unlocked[i] = d.unlocked[i];
        if (upgrades) {
            upgrades->weapon[i].weaponLevel = d.weaponLevel[i];
            upgrades->weapon[i].unlocked = d.unlocked[i];
        }
    }
    weapon1 = d.weapon1;
    weapon2 = d.weapon2;
    if (upgrades) {
        upgrades->weapon1 = d.weapon1;
        upgrades->weapon2 = d.weapon2;
    }
    grenadeCount = d.grenadeCount;
    medkitCount = d.medkitCount;
    if (stats) {
        stats->grenadeCount = d.grenadeCount;
        stats->medkitCount = d.medkitCount;
    }
    bloodEffects = d.bloodEffects;
    qualityLevel = d.qualityLevel;
    engine::QualitySettings::SetQualityLevel(qualityLevel);
    for (size_t i = 0; i < unlockedLevel.size(); ++i) {
        unlockedLevel[i] = d.unlockedLevel[i];
        passedLevel[i] = d.passedLevel[i];
    }
    firstTime = d.firstTime;
    return true;
}

void SaveData::Delete() {
    std::error_code ec;
    std::filesystem::remove(FilePath(), ec);
}

}  // namespace game
