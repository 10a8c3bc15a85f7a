// The platform's folders (the save apart from the navigation cache), its memory size and its log,
// all through SDL, as on a phone.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_log.h"

namespace {
namespace fs = std::filesystem;
using engine::Application;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    // Copies the old value before setting the new one, since setenv may invalidate the pointer
    // getenv returned. An empty optional unsets the variable.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // An empty old_ means the variable did not exist before, so it is removed again rather than
    // left as an empty string.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Kept as a pointer, not copied, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("shamble-folders-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The override is static and outlasts a test, so each test starts by resetting it.
        Application::SetDataDirOverride("");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(Folders, WithoutAGivenFolderTheSaveGoesToThePlatformsDataFolderAndTheCacheApart) {
    // Unset so that a value from the shell running the tests cannot decide the folder.
    ScopedEnv noData("SHAMBLE_DATA_DIR", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", (root / "data").string());
    ScopedEnv cache("XDG_CACHE_HOME", (root / "cache").string());
    EXPECT_EQ(fs::path(Application::persistentDataPath()), root / "data" / "shamble");
    EXPECT_EQ(fs::path(Application::cachePath()), root / "cache" / "shamble");
    EXPECT_TRUE(fs::is_directory(root / "data" / "shamble"));
    EXPECT_TRUE(fs::is_directory(root / "cache" / "shamble"));
    EXPECT_EQ(fs::path(engine::NavMeshCache::DefaultFolder()), root / "cache" / "shamble" / "navmesh-cache");
}

TEST_F(Folders, AGivenFolderHoldsTheSaveAndTheCacheAlike) {
    struct Case {
        const char* name;
        bool option;  // --data-dir, else SHAMBLE_DATA_DIR
    };
    for (const Case& c : {Case{"option", true}, Case{"environment", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path given = root / c.name;
        // Only one source is given at a time: in the option case the variable is unset, so the
        // folder can come only from the override.
        ScopedEnv env("SHAMBLE_DATA_DIR", c.option ? std::nullopt : std::optional<std::string>(given.string()));
        // A decoy: the check below that it was never created shows the given folder wins for the
        // cache too.
        ScopedEnv cache("XDG_CACHE_HOME", (root / "elsewhere").string());
        if (c.option) Application::SetDataDirOverride(given.string());
        EXPECT_EQ(fs::path(Application::persistentDataPath()), given);
        EXPECT_EQ(fs::path(Application::cachePath()), given);
        EXPECT_EQ(fs::path(engine::NavMeshCache::DefaultFolder()), given / "navmesh-cache");
        EXPECT_FALSE(fs::exists(root / "elsewhere"));
        // Reset before the next case, which must get its folder from the environment alone.
        Application::SetDataDirOverride("");
    }
}

TEST(PlatformMemory, IsTheSystemsAsSdlTellsItUnlessOverridden) {
    Application::SetSystemMemoryOverride(-1);
    EXPECT_EQ(Application::systemMemorySize(), SDL_GetSystemRAM());
    EXPECT_GT(Application::systemMemorySize(), 0);
}

struct Heard {
    int priority;
    std::string message;
};
// Global because SDL takes a plain function pointer, so the lambda that fills it cannot capture.
std::vector<Heard> g_heard;

TEST(PlatformLog, LinesGoThroughSdlsLogWithTheirLevel) {
    engine::Log::Sink old = engine::Log::SetSink(nullptr);
    SDL_LogOutputFunction oldOutput = nullptr;
    void* oldData = nullptr;
    SDL_LogGetOutputFunction(&oldOutput, &oldData);

    engine::RouteLogThroughSdl();
    g_heard.clear();
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority p, const char* m) { g_heard.push_back({p, m}); }, nullptr);
    engine::Log::Info("audio", "device open");
    engine::Log::Warning("save", "not saved");
    engine::Log::Error("scene", "Level1.json: /objects/3: no such template");

    // Both the SDL output and the sink go back before the assertions, as a failing ASSERT leaves
    // the test at once and would skip the restoring.
    SDL_LogSetOutputFunction(oldOutput, oldData);
    engine::Log::SetSink(std::move(old));
    // Fatal, because the checks below index the first three entries.
    ASSERT_EQ(g_heard.size(), 3u);
    EXPECT_EQ(g_heard[0].priority, SDL_LOG_PRIORITY_INFO);
    EXPECT_EQ(g_heard[0].message, "audio: device open");
    EXPECT_EQ(g_heard[1].priority, SDL_LOG_PRIORITY_WARN);
    EXPECT_EQ(g_heard[2].priority, SDL_LOG_PRIORITY_ERROR);
    EXPECT_EQ(g_heard[2].message, "scene: Level1.json: /objects/3: no such template");
}

}  // namespace
