/*
 * Converts a save file to JSON and JSON back to a save file. RunSaveTool picks the tool from the
 * arguments and hands it the standard streams. SaveDump takes the same bytes down two paths: to
 * JSON as stored, for `out`, and through decoding and repair, to list the differences on `err`.
 * SaveWrite goes the other way, from text through a checked PlayerData to an atomic write. Results
 * go to `out` and complaints to `err`, so a dump can be redirected on its own.
 */
#include "game/state/save_tool.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/json.h"
#include "game/state/atomic_file.h"
#include "game/state/player_data.h"
#include "game/state/save_data.h"

namespace game {

int SaveDump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    uint64_t fileSize = 0;
    std::string error;
    // At most 64 KiB land in `bytes`, while fileSize counts the whole file; the difference is
    // reported further down.
    switch (ReadFileStart(file, SaveData::kMaxRecordBytes, bytes, fileSize, error)) {
        case ReadResult::Ok: break;
        case ReadResult::Missing: err << "shamble: " << file << ": no such file\n"; return 1;
        case ReadResult::NotRegular:
        case ReadResult::Error: err << "shamble: " << error << "\n"; return 1;
    }
    if (fileSize == 0) {
        err << "shamble: " << file << " is empty (the game starts with a new player's record)\n";
        return 1;
    }
    nlohmann::ordered_json stored;
    if (!StoredPlayerDataToJson(bytes, stored, error)) {
        err << "shamble: " << file << " is not a save file the game can read: " << error << "\n";
        return 1;
    }
    // Exactly as stored, one member per line, arrays on their line: 60 missions stay readable.
    out << "{\n";
    // The position is counted beside the iterator only to leave out the comma after the last
    // member.
    size_t i = 0;
    for (auto it = stored.begin(); it != stored.end(); ++it, ++i)
        out << "  " << nlohmann::json(it.key()).dump() << ": " << it.value().dump()
            << (i + 1 < stored.size() ? ",\n" : "\n");
    out << "}\n";
    // And what the game would make of it, so that support knows what to repair.
    PlayerData d;
    StoredShape shape;
    DecodePlayerData(bytes, d, error, &shape);
    // A 70000-byte file is read up to 65536, so 4464 bytes are added here; a file within the limit
    // adds 0.
    shape.trailingBytes += static_cast<size_t>(fileSize - bytes.size());  // past what was read
    std::vector<std::string> changes = DescribeShape(shape);
    // The repair works on the local `d` alone, to collect the list; the file is not touched.
    for (const LoadRepair& r : RepairPlayerData(d, 0, 0)) changes.push_back(DescribeRepair(r, /*showValue=*/false));
    for (const std::string& c : changes) err << "shamble: " << file << ": the game would change this: " << c << "\n";
    return changes.empty() ? 0 : 1;
}

int SaveWrite(const std::string& jsonFile, const std::string& file, std::ostream& out, std::ostream& err) {
    std::string text;
    if (jsonFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(jsonFile, std::ios::binary);
        if (!in) {
            err << "shamble: cannot open " << jsonFile << "\n";
            return 1;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    // The content parser: it refuses a key given twice, which nlohmann alone would quietly drop.
    engine::Json j;
    std::string error;
    if (!engine::json::Parse(text, j, error)) {
        err << "shamble: " << jsonFile << " is not valid JSON: " << error << "\n";
        return 1;
    }
    PlayerData d;
    // The check runs only once the JSON has filled `d`, and whichever step fails leaves its reason
    // in `error`. Both come before the write, so refused JSON leaves an existing save as it was.
    if (!PlayerDataFromJson(j, d, error) || !CheckPlayerData(d, error)) {
        err << "shamble: " << jsonFile << ": " << error << "\n";
        return 1;
    }
    if (!WriteFileAtomically(file, EncodePlayerData(d), error)) {
        err << "shamble: " << error << "\n";
        return 1;
    }
    out << "shamble: wrote " << file << "\n";
    return 0;
}

// Looks through the arguments so that a switch in the wrong place gets the usage line and exit
// code 2. argc counts the program name: `shamble --save-dump FILE` makes 3 with the switch at 1,
// while `shamble x --save-dump FILE` has it at 2 and is refused.
std::optional<int> RunSaveTool(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--save-dump") {
            if (argc != 3 || i != 1) {
                std::cerr << "usage: shamble --save-dump FILE\n";
                return 2;
            }
            return SaveDump(argv[2], std::cout, std::cerr);
        }
        if (a == "--save-write") {
            if (argc != 4 || i != 1) {
                std::cerr << "usage: shamble --save-write JSON FILE   (JSON may be - for standard input)\n";
                return 2;
            }
            return SaveWrite(argv[2], argv[3], std::cout, std::cerr);
        }
    }
    return std::nullopt;
}

}  // namespace game
