#include "game/state/save_tool.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/state/atomic_file.h"
#include "game/state/player_data.h"
#include "game/state/save_data.h"

namespace game {

int SaveDump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::string error;
    switch (ReadWholeFile(file, SaveData::kMaxFileBytes, bytes, error)) {
        case ReadResult::Ok: break;
        case ReadResult::Missing:
            err << "shamble: " << file << ": no such file\n";
            return 1;
        default:
            err << "shamble: " << error << "\n";
            return 1;
    }
    if (bytes.empty()) {
        err << "shamble: " << file << " is empty (the game starts with a new player's record)\n";
        return 1;
    }
    PlayerData d;
    if (!DecodePlayerData(bytes, d, error)) {
        err << "shamble: " << file << " is not a save file the game can read: " << error << "\n";
        return 1;
    }
    // One member per line, arrays on their line: 60 missions stay readable.
    const nlohmann::ordered_json j = PlayerDataToJson(d);
    out << "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i)
        out << "  " << nlohmann::json(it.key()).dump() << ": " << it.value().dump() << (i + 1 < j.size() ? ",\n" : "\n");
    out << "}\n";
    // Worth seeing even so, to repair it: print it, but say that the game will not take it.
    if (!CheckPlayerData(d, error)) {
        err << "shamble: " << file << " decodes, but the game will not load it: " << error << "\n";
        return 1;
    }
    return 0;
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
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        err << "shamble: " << jsonFile << " is not valid JSON\n";
        return 1;
    }
    PlayerData d;
    std::string error;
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
