// Where the program finds its content, run as a player's copy would be: from any working folder,
// from assets/ beside the program when it is installed with them, from --assets or
// SHAMBLE_ASSETS_DIR when told, and from the source tree only as a development build's fallback.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome Shell(const std::string& command) {
    Outcome r;
    FILE* p = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool Says(const Outcome& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

// A copy of the program installed with a content folder of its own beside it: one scene, none of
// the scenes the game loads by name, so --validate names each as missing from that folder.
class InstalledCopy : public ::testing::Test {
protected:
    InstalledCopy() {
        static std::mt19937_64 rng(std::random_device{}());
        // Beside the build's program, so that a hard link (not a 100 MB copy) will do.
        root_ = fs::path(SHAMBLE_BINARY).parent_path() / ("installed-" + std::to_string(rng()));
        fs::create_directories(root_ / "assets" / "scenes");
        std::ofstream(root_ / "assets" / "scenes" / "Only.json") << R"({"objects": []})";
        program_ = root_ / "shamble";
        std::error_code ec;
        fs::create_hard_link(SHAMBLE_BINARY, program_, ec);
        if (ec) fs::copy_file(SHAMBLE_BINARY, program_);
    }
    ~InstalledCopy() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_, program_;
};

TEST_F(InstalledCopy, ReadsTheAssetsBesideItFromAnyWorkingFolder) {
    const Outcome r = Shell("cd / && env -u SHAMBLE_ASSETS_DIR " + program_.string() + " --validate");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Says(r, "scenes/FirstScene.json: missing")) << r.output;
    EXPECT_FALSE(Says(r, "the assets folder does not exist")) << r.output;
}

TEST_F(InstalledCopy, AnExplicitFolderWins) {
    struct Case {
        const char* name;
        std::string command;
        int status;
        const char* says;
    };
    const std::string program = program_.string();
    const Case cases[] = {
        {"--assets", "env -u SHAMBLE_ASSETS_DIR " + program + " --validate --assets " + SHAMBLE_ASSETS_DIR, 0,
         "validate: 0 errors"},
        {"SHAMBLE_ASSETS_DIR", std::string("SHAMBLE_ASSETS_DIR=") + SHAMBLE_ASSETS_DIR + " " + program + " --validate",
         0, "validate: 0 errors"},
        {"--assets over SHAMBLE_ASSETS_DIR",
         std::string("SHAMBLE_ASSETS_DIR=") + SHAMBLE_ASSETS_DIR + " " + program + " --validate --assets " +
             (root_ / "assets").string(),
         1, "scenes/FirstScene.json: missing"},
        {"a folder that is not there",
         "env -u SHAMBLE_ASSETS_DIR " + program + " --validate --assets " + (root_ / "none").string(), 1,
         "none: the assets folder does not exist"},
    };
    for (const Case& c : cases) {
        const Outcome r = Shell("cd / && " + c.command);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.output;
        EXPECT_TRUE(Says(r, c.says)) << c.name << "\n" << r.output;
    }
}

// The development build, with nothing beside it, falls back to the source tree (and the build's
// baked meshes), wherever it is started from.
TEST(DevelopmentBuild, FindsTheSourceTreesAssetsFromAnyWorkingFolder) {
    const Outcome r = Shell(std::string("cd / && env -u SHAMBLE_ASSETS_DIR ") + SHAMBLE_BINARY + " --validate");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Says(r, "validate: 0 errors")) << r.output;
}

}  // namespace
