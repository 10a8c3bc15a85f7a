// The UI's faces are shipped assets (a phone has no system font folder to fall back on).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/ui/font_cache.h"
#include "support/shipped_assets.h"

namespace {

TEST(ShippedFonts, AreReadFromTheAssetsAndTriedAgainWhenTheFoldersChange) {
    std::vector<std::string> log;
    auto old = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    // Content without fonts: no text, said in the log.
    engine::AssetFolders::Set({(std::filesystem::temp_directory_path() / "shamble-no-such-folder").string()});
    {
        engine::FontCache fonts;
        EXPECT_FALSE(fonts.loaded());
    }
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("font fonts/DejaVuSans.ttf cannot be read") != std::string::npos;
    })) << testing::PrintToString(log);

    test::UseShippedAssets();
    engine::FontCache fonts;
    EXPECT_TRUE(fonts.loaded());
    const engine::Vector2 size = fonts.Measure("ARENA", 32, true);
    EXPECT_GT(size.x, 60);
    EXPECT_GT(size.y, 20);
    engine::AssetFolders::Set({});
    engine::Log::SetSink(std::move(old));
}

}  // namespace
