// The manifest the build writes into assets/: it must list exactly what the folder holds, or a
// phone, which cannot list its package, would miss content (or look for content that is gone).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/data/asset_folders.h"
#include "support/shipped_assets.h"

namespace {
namespace fs = std::filesystem;
using engine::AssetFolders;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The build's own step on a folder: cmake -P cmake/asset_manifest.cmake.
int WriteManifest(const fs::path& folder) {
    const std::string command = std::string("\"") + SHAMBLE_CMAKE + "\" -DASSETS_DIR=\"" + folder.string() +
                                "\" -P \"" + SHAMBLE_MANIFEST_SCRIPT + "\" >/dev/null 2>&1";
    return std::system(command.c_str());
}

// What the folder holds, walked here apart from the engine's own listing.
std::vector<AssetFolders::Entry> Walk(const fs::path& folder) {
    std::vector<AssetFolders::Entry> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), folder).generic_string();
        if (rel != AssetFolders::kManifest) out.push_back({rel, static_cast<uint64_t>(e.file_size())});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return out;
}

TEST(ShippedManifest, ListsEveryFileOfTheAssetsAtItsSize) {
    const fs::path assets = SHAMBLE_ASSETS_DIR;
    std::vector<AssetFolders::Entry> listed;
    std::string error;
    ASSERT_TRUE(AssetFolders::ParseManifest(ReadText(assets / AssetFolders::kManifest), listed, error))
        << error << " (the build writes assets/manifest.json)";
    EXPECT_EQ(listed, Walk(assets)) << "assets/manifest.json is stale: build again";
    // The fonts the UI draws with are among them, beside their licence.
    for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/LICENSE"})
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const auto& e) { return e.path == font; })) << font;

    test::UseShippedAssets();
    EXPECT_TRUE(AssetFolders::Check().empty()) << testing::PrintToString(AssetFolders::Check());
    AssetFolders::Set({});
}

class ManifestOfAFolder : public ::testing::Test {
protected:
    ManifestOfAFolder() {
        static std::mt19937_64 rng(std::random_device{}());
        folder_ = fs::temp_directory_path() / ("shamble-manifest-" + std::to_string(rng()));
        Write(folder_ / "scenes/Level1.json", "{\"objects\": []}");
        Write(folder_ / "templates/props/Crate.json", "{}");
        Write(folder_ / "fonts/Face.ttf", std::string("\0\1\2\3", 4));
        Write(folder_ / "empty.txt", "");
        AssetFolders::Set({folder_.string()});
    }
    ~ManifestOfAFolder() override {
        AssetFolders::Set({});
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

TEST_F(ManifestOfAFolder, TheBuildsManifestIsWhatTheGameReads) {
    ASSERT_EQ(WriteManifest(folder_), 0);
    std::vector<AssetFolders::Entry> listed;
    std::string error;
    ASSERT_TRUE(AssetFolders::ParseManifest(ReadText(folder_ / AssetFolders::kManifest), listed, error)) << error;
    EXPECT_EQ(listed, Walk(folder_));
    EXPECT_TRUE(AssetFolders::Check().empty()) << testing::PrintToString(AssetFolders::Check());

    // Written again unchanged, the file is left alone (two build folders of one tree agree).
    const auto before = fs::last_write_time(folder_ / AssetFolders::kManifest);
    ASSERT_EQ(WriteManifest(folder_), 0);
    EXPECT_EQ(fs::last_write_time(folder_ / AssetFolders::kManifest), before);

    // A name the manifest cannot carry as it is stops the build.
    Write(folder_ / "scenes/Bad\"Name.json", "{}");
    EXPECT_NE(WriteManifest(folder_), 0);
}

TEST_F(ManifestOfAFolder, AStaleManifestIsAnErrorOfTheContent) {
    struct Case {
        const char* name;
        void (*edit)(const fs::path& folder);
        const char* says;
    };
    const Case cases[] = {
        {"a file added", [](const fs::path& f) { Write(f / "scenes/Level2.json", "{}"); },
         "stale: scenes/Level2.json is in the folder but not in the manifest"},
        {"a file removed", [](const fs::path& f) { fs::remove(f / "templates/props/Crate.json"); },
         "stale: templates/props/Crate.json is in the manifest but not in the folder"},
        {"a file changed", [](const fs::path& f) { Write(f / "scenes/Level1.json", "{\"objects\": [{}]}"); },
         "stale: scenes/Level1.json has 17 bytes, the manifest says 15"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(WriteManifest(folder_), 0);
        c.edit(folder_);
        const auto errors = AssetFolders::Check();
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_EQ(errors[0].rfind((folder_ / AssetFolders::kManifest).string(), 0), 0u) << errors[0];
    }
}

}  // namespace
