#pragma once
// The game's command line: every option once, in one table that parses it and writes the usage
// text (`shamble --help`). README.md's "The program" section says the same in prose; a test holds
// the two together.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/command_line.h"
#include "engine/core/input.h"
#include "engine/platform/application.h"
#include "engine/render/fly_camera.h"

namespace app {

struct CommandLineOptions {
    bool headless = false;
    bool offscreen = false;
    bool stats = false;
    bool governor = false;   // the frame-time governor off the window too (real frame times)
    std::string screenshot;  // PNG of the last frame (offscreen)
    struct Tap {
        long frame;
        float x, y;  // screen pixels, origin bottom-left
    };
    std::vector<Tap> taps;  // a finger down before this frame and up before the next
    struct Key {
        long frame;
        engine::KeyCode key;
    };
    std::vector<Key> keys;           // a key down before this frame and up before the next
    int width = 1280, height = 720;  // window or offscreen frame, pixels
    bool validate = false;
    long frames = -1;  // run until quit
    uint64_t seed = 0;
    bool seeded = false;
    std::string scene = "FirstScene";
    bool sceneGiven = false;
    std::optional<std::string> dataDir;    // --data-dir, over SHAMBLE_DATA_DIR
    std::optional<std::string> assetsDir;  // --assets
    std::string exportSoundsDir;
    bool fly = false;
    std::optional<engine::FlyPose> flyPose;
    std::string navmeshPng;      // write the scene's navigation mesh as a picture and exit
    std::string bakeNavmeshDir;  // bake the levels' navigation meshes into this folder and exit
    bool autoplay = false;
    int arena = 1;
    int mission = 0;           // 1..60: the bot plays that mission instead of an arena
    std::string record;        // --record: the save record a bot game starts from
    double autoplayLimit = 0;  // game seconds in the level; 0: none
    bool autoplayTrace = false;
    bool noAds = false;  // --no-ads
    bool ads = false;    // --ads: the bot meets ads too
    bool demo = false;   // no display for the window: the bot plays arena 1 as a demo instead
    std::optional<engine::Screen::Insets> safeArea;  // --safe-area: a phone's notch and corners, for testing
    float dpi = 0;  // --dpi: the display's density, for testing the look speed (0: the back end's)
};

using CommandLineOption = engine::cli::Option<CommandLineOptions>;

// Every option the game takes, in the order of the usage text.
std::span<const CommandLineOption> CommandLineTable();

// `args` without the program's name. Refused: `error` names the option (shown as "shamble: <error>").
engine::cli::ParseStatus ParseCommandLine(std::span<const char* const> args, CommandLineOptions& o, std::string& error);

// `shamble --help`: every option of the table, and the save tool's own two forms.
std::string UsageText();

// Key names for --key: Escape, Space, Return, Tab, Backspace, LeftShift, letters and digits;
// KeyCode::None for any other.
engine::KeyCode KeyFromName(const std::string& name);

}  // namespace app
