#include "support/world.h"

#include <fstream>
#include <random>

#include "engine/audio/audio_listener.h"
#include "engine/core/haptics.h"
#include "engine/data/asset.h"
#include "engine/data/asset_folders.h"
#include "engine/data/validate.h"
#include "engine/platform/application.h"
#include "game/settings/player_settings.h"

namespace test {
namespace fs = std::filesystem;

namespace {
fs::path MakeTempDir(const char* prefix) {
    static std::mt19937_64 rng(std::random_device{}());
    for (;;) {
        fs::path p = fs::temp_directory_path() / (std::string(prefix) + std::to_string(rng()));
        std::error_code ec;
        if (fs::create_directories(p, ec)) return p;
    }
}
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

World::World() : dir_(MakeTempDir("shamble-assets-")), dataDir_(MakeTempDir("shamble-data-")) {
    oldSink_ = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    engine::AssetFolders::Set({dir_.string()});
    engine::Application::SetDataDirOverride(dataDir_.string());
    engine::Assets::ClearCache();
    // A test's own content folder is no whole game: the scenes the game loads by name are not
    // asked for (a test of the shipped content switches the check back on).
    engine::SetRequiredScenesChecked(false);
    // Each test starts from the player's default settings, whatever an earlier one chose.
    game::PlayerSettings::Current() = {};
    engine::AudioListener::volume = 1;
    engine::AudioListener::musicVolume = 1;
    engine::Haptics::enabled = true;
    // Scenes by name, as the game's start-up installs them (the back end stays the null one).
    engine::SceneManager::Of(engine_);
}

World::~World() {
    engine::Log::SetSink(std::move(oldSink_));
    engine::AssetFolders::Set({});
    engine::Application::SetDataDirOverride("");
    engine::Application::SetSystemMemoryOverride(-1);
    engine::Assets::ClearCache();
    engine::SetRequiredScenesChecked(true);
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::remove_all(dataDir_, ec);
}

void World::Step(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_.Frame(dt);
}

void World::WriteScene(const std::string& name, const std::string& json) {
    WriteFile(dir_ / "scenes" / (name + ".json"), json);
}

void World::WriteTemplate(const std::string& name, const std::string& json) {
    WriteFile(dir_ / "templates" / (name + ".json"), json);
    engine::Assets::ClearCache();
}

bool World::LogContains(const std::string& text) const {
    for (auto& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace test
