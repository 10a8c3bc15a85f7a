// The SDL platform's reader (SDL_RWops) reads what the plain-file reader reads, byte for byte, and
// tells a missing file and a folder from content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/platform/sdl_asset_reader.h"

namespace {
namespace fs = std::filesystem;
using Status = engine::AssetReader::Status;

// Both readers are checked against the bytes that were written, not only against each other, so a
// mistake they share would still show.
TEST(SdlAssetReader, ReadsAndListsAsThePlainReaderDoes) {
    static std::mt19937_64 rng(std::random_device{}());
    // The random number in the name gives each run a folder of its own, so two runs at once do not
    // meet.
    const fs::path folder = fs::temp_directory_path() / ("shamble-rwops-" + std::to_string(rng()));
    fs::create_directories(folder / "fonts");
    std::string big(300 * 1024, '\0');  // more than one read's chunk
    // The value i * 7 repeats every 256 bytes, and i / 1024 shifts each KiB by one: byte 0 is 0,
    // byte 1024 is 1. Neighbouring blocks therefore differ, and one that is read twice or left out
    // breaks the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 1024);
    const std::pair<const char*, std::string> files[] = {
        {"empty.json", ""},
        {"scenes/Level1.json", "{\"objects\": []}\n"},
        {"fonts/Face.ttf", big},
    };
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a reader opens the file.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    const engine::SdlAssetReader sdl;
    const engine::FileAssetReader plain;
    for (const auto& [name, bytes] : files) {
        std::string viaSdl, viaPlain, why;
        ASSERT_EQ(sdl.Read((folder / name).string(), viaSdl, why), Status::Ok) << name << ": " << why;
        ASSERT_EQ(plain.Read((folder / name).string(), viaPlain, why), Status::Ok) << name << ": " << why;
        EXPECT_EQ(viaSdl, bytes) << name;
        EXPECT_EQ(viaPlain, bytes) << name;
    }
    struct Missing {
        const char* what;
        fs::path path;
    };
    const fs::path relativeFolder = fs::relative(folder / "scenes");  // as --assets with a relative folder names it
    for (const Missing& m :
         {Missing{"no such file", folder / "scenes/None.json"}, Missing{"a folder", folder / "scenes"},
          Missing{"a folder named relatively", relativeFolder}}) {
        std::string bytes, why;
        EXPECT_EQ(sdl.Read(m.path.string(), bytes, why), Status::NotFound) << m.what;
        EXPECT_EQ(plain.Read(m.path.string(), bytes, why), Status::NotFound) << m.what;
        EXPECT_FALSE(why.empty()) << m.what;
    }
    std::vector<std::string> viaSdl, viaPlain;
    ASSERT_TRUE(sdl.List(folder.string(), viaSdl));
    ASSERT_TRUE(plain.List(folder.string(), viaPlain));
    // Vectors compare in order, so this fixes the sorting as well as the names: relative to the
    // listed folder, subfolders included, with forward slashes.
    EXPECT_EQ(viaSdl, (std::vector<std::string>{"empty.json", "fonts/Face.ttf", "scenes/Level1.json"}));
    EXPECT_EQ(viaSdl, viaPlain);
    EXPECT_FALSE(sdl.List((folder / "none").string(), viaSdl));
    fs::remove_all(folder);
}

}  // namespace
