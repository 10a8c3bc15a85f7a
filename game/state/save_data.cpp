#include "game/state/save_data.h"

#include <filesystem>
#include <fstream>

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
    std::string error;
    PlayerData d;
    switch (ReadWholeFile(path, kMaxFileBytes, bytes, error)) {
        case ReadResult::Missing: return false;
        case ReadResult::Error:
            engine::Log::Warning("save", error);
            return false;
        case ReadResult::TooLarge: break;  // damaged: handled below with the decoding faults
        case ReadResult::Ok:
            if (bytes.empty()) return false;
            if (DecodePlayerData(bytes, d, error) && CheckPlayerData(d, error)) error.clear();
            else if (error.empty()) error = "cannot be decoded";
            break;
    }
    if (!error.empty()) {
        // The record stays as it is and the next save replaces the file; a copy of the damaged one
        // is kept beside it for support.
        if (!bytes.empty()) {
            std::ofstream copy(path + ".damaged", std::ios::binary | std::ios::trunc);
            copy.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        engine::Log::Warning("save", "playerInfo.dat cannot be read, keeping the current record: " + error);
        return false;
    }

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
