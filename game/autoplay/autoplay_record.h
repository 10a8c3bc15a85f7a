#pragma once
// The save record a bot game starts from (shamble --autoplay --record new|veteran), written as the
// save file of the data folder before the game starts, so a bot run repeats whatever was played
// there before:
//   new      the new player's record, as the game controller template authors it
//   veteran  the same with every weapon bought and at level 3, 5 grenades and 5 medkits, the
//            M60 LMG in slot 1 and the AR-15 rifle in slot 2
#include <optional>
#include <string>
#include <string_view>

#include "game/state/player_data.h"

namespace game {

// The record for `kind` ("new" or "veteran"); nothing, with the reason, for another kind or when
// the game controller template cannot be read.
std::optional<PlayerData> AutoplayRecord(std::string_view kind, std::string& error);

// Writes AutoplayRecord(kind) to the save file of the persistent data folder.
bool WriteAutoplayRecord(std::string_view kind, std::string& error);

}  // namespace game
