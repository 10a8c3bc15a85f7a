// libFuzzer target for the save file decoder. Any bytes at all must be either refused, leaving the
// record as it was, or read into an object that writes out and reads back as the same object; never
// a crash, a hang, or memory beyond what the input can fill. Built and run by run_save_fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/state/nrbf_codec.h"
#include "game/state/player_data.h"

namespace {

bool Same(const game::nrbf::ClassObject& a, const game::nrbf::ClassObject& b) {
    if (a.className != b.className || a.libraryName != b.libraryName || a.members.size() != b.members.size())
        return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
        const auto &x = a.members[i], &y = b.members[i];
        if (x.name != y.name || x.isArray != y.isArray || x.type != y.type || x.value != y.value ||
            x.elements != y.elements)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;

    game::nrbf::ClassObject object;
    if (game::nrbf::Decode(bytes, object, error)) {
        game::nrbf::ClassObject reread;
        if (!game::nrbf::Decode(game::nrbf::Encode(object), reread, error) || !Same(object, reread)) std::abort();
    } else if (!object.members.empty() || !object.className.empty()) {
        std::abort();
    }

    game::PlayerData record;
    record.cash = 4242;  // anything but what a file would most likely hold
    const game::PlayerData untouched = record;
    if (game::DecodePlayerData(bytes, record, error)) {
        game::PlayerData back;
        if (!game::DecodePlayerData(game::EncodePlayerData(record), back, error) || !(back == record)) std::abort();
        // What the game loads is always usable: after the repairs there is nothing left to repair.
        std::string why;
        const bool usable = game::CheckPlayerData(record, why);
        if (game::RepairPlayerData(record, 0, 7).empty() != usable) std::abort();
        if (!game::CheckPlayerData(record, why)) std::abort();
    } else if (!(record == untouched)) {
        std::abort();
    }
    return 0;
}
