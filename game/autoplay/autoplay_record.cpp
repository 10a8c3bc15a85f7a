/*
 * Builds the save record a bot run starts from and puts it in place of the save file. The
 * template's authored values are laid over the JSON form of an empty record and parsed back into
 * PlayerData, so both kinds share one base, and "veteran" then raises fields on that result. Each
 * stage that fails returns early with the reason in `error`, so the save file is written only from
 * a complete record.
 */
#include "game/autoplay/autoplay_record.h"

#include <nlohmann/json.hpp>

#include "engine/data/asset_folders.h"
#include "engine/data/json.h"
#include "game/state/atomic_file.h"
#include "game/state/save_data.h"

namespace game {

namespace {

constexpr const char* kControllerTemplate = "templates/state/GameController.json";
constexpr int kVeteranSlot1 = 7;  // M60 LMG
constexpr int kVeteranSlot2 = 3;  // AR-15 rifle

// The new player's record: SaveData's authored fields on the game controller template over the
// defaults of an empty record.
std::optional<PlayerData> NewPlayerRecord(std::string& error) {
    const std::string path = kControllerTemplate;
    engine::Json doc;
    if (!engine::AssetFolders::ReadJson(path, doc, error)) return std::nullopt;
    const engine::Json* save = nullptr;
    // `save` points into `doc`, so `doc` must outlive it. The loop does not stop at a match: with
    // two SaveData components the later one wins.
    if (const engine::Json* comps = engine::json::Find(doc, "components"); comps && comps->is_array())
        for (const engine::Json& c : *comps)
            if (c.is_object() && c.value("type", "") == "SaveData") save = &c;
    if (!save) {
        error = path + ": no SaveData component";
        return std::nullopt;
    }
    nlohmann::json record = PlayerDataToJson(PlayerData{});
    // Only keys the empty record already has are looked up, so other fields of the component are
    // ignored and a field the template leaves out keeps its default.
    for (auto& [key, value] : record.items())
        if (const engine::Json* authored = engine::json::Find(*save, key)) value = *authored;
    PlayerData out;
    if (!PlayerDataFromJson(record, out, error)) {
        error = path + ": SaveData: " + error;
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<PlayerData> AutoplayRecord(std::string_view kind, std::string& error) {
    if (kind != "new" && kind != "veteran") {
        error = "a record is \"new\" or \"veteran\", not \"" + std::string(kind) + "\"";
        return std::nullopt;
    }
    std::optional<PlayerData> d = NewPlayerRecord(error);
    // A failed read leaves here too, as an empty optional with `error` already filled in.
    if (!d || kind == "new") return d;
    for (int i = 0; i < kWeaponCount; ++i) {
        d->unlocked[static_cast<size_t>(i)] = true;
        d->weaponLevel[static_cast<size_t>(i)] = kWeaponLevels - 1;
    }
    d->weapon1 = kVeteranSlot1;
    d->weapon2 = kVeteranSlot2;
    d->grenadeCount = 5;
    d->medkitCount = 5;
    d->firstTime = false;
    // A veteran can start any mission (`--mission N --record veteran`); none is passed yet, so each
    // pays its full reward.
    d->unlockedLevel.fill(true);
    return d;
}

bool WriteAutoplayRecord(std::string_view kind, std::string& error) {
    std::optional<PlayerData> d = AutoplayRecord(kind, error);
    if (!d) return false;
    const std::vector<uint8_t> bytes = EncodePlayerData(*d);
    return WriteFileAtomically(SaveData::FilePath(), bytes, error);
}

}  // namespace game
