// shamble: the game. Command line:
//   shamble [--headless | --offscreen] [--frames N] [--screenshot FILE] [--stats [--governor]] [--seed S]
//           [--data-dir DIR] [--scene NAME] [--tap F:X,Y] [--key F:NAME] [--size WxH] [--safe-area L,T,R,B] [--dpi N] [--assets DIR] [--validate] [--export-sounds DIR]
//           [--fly] [--fly-pose X,Y,Z,PITCH,YAW]
//           [--navmesh-png FILE] [--bake-navmesh DIR] [--autoplay [--arena N | --mission N] [--record new|veteran]
//           [--autoplay-limit SECONDS]] [--no-ads | --ads]
//   shamble --save-dump FILE | --save-write JSON FILE
//
// On phones SDL owns the real entry point and calls ours as SDL_main (SDL_main.h renames main
// where that is so; on the desktop main stays main).
#include <SDL2/SDL_main.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/core/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/asset_folders.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/modules.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_image.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_log.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/bitmap.h"
#include "engine/render/fly_camera.h"
#include "engine/render/render_system.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/autoplay_record.h"
#include "game/player/player_controls.h"
#include "game/register_game.h"
#include "game/state/save_tool.h"

namespace {

struct Options {
    bool headless = false;
    bool offscreen = false;
    bool stats = false;
    bool governor = false;  // the frame-time governor off the window too (real frame times)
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
    std::vector<Key> keys;  // a key down before this frame and up before the next
    int width = 1280, height = 720;  // window or offscreen frame, pixels
    bool validate = false;
    long frames = -1;  // run until quit
    uint64_t seed = 0;
    bool seeded = false;
    std::string scene = "FirstScene";
    std::string exportSoundsDir;
    bool fly = false;
    std::optional<engine::FlyPose> flyPose;
    std::string navmeshPng;  // write the scene's navigation mesh as a picture and exit
    std::string bakeNavmeshDir;  // bake the levels' navigation meshes into this folder and exit
    bool autoplay = false;
    int arena = 1;
    int mission = 0;  // 1..60: the bot plays that mission instead of an arena
    std::string record;  // --record: the save record a bot game starts from
    double autoplayLimit = 0;  // game seconds in the level; 0: none
    bool sceneGiven = false;
    bool autoplayTrace = false;
    bool noAds = false;  // --no-ads
    bool ads = false;    // --ads: the bot meets ads too
    bool demo = false;   // no display for the window: the bot plays arena 1 as a demo instead
    std::optional<engine::Screen::Insets> safeArea;  // --safe-area: a phone's notch and corners, for testing
    float dpi = 0;  // --dpi: the display's density, for testing the look speed (0: the back end's)
};

// Key names for --key: the named keys, letters and digits.
engine::KeyCode KeyFromName(const std::string& name) {
    using engine::KeyCode;
    static const std::pair<const char*, KeyCode> named[] = {
        {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space},         {"Return", KeyCode::Return},
        {"Tab", KeyCode::Tab},       {"Backspace", KeyCode::Backspace}, {"LeftShift", KeyCode::LeftShift},
    };
    for (const auto& [n, k] : named)
        if (name == n) return k;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    return KeyCode::None;
}

void Usage() {
    std::puts(
        "usage: shamble [options]\n"
        "  --headless        run without a window, sound or GPU, at a fixed 1/60 s per frame\n"
        "  --offscreen       render with GL but without a window, at a fixed 1/60 s per frame\n"
        "  --screenshot FILE write a PNG of the last frame (of --frames N; renders offscreen)\n"
        "  --stats           print frame count, frame times, draw calls and the render scale at exit\n"
        "  --governor        let the frame-time governor judge real frame times off the window too\n"
        "  --frames N        stop after N frames\n"
        "  --seed S          seed the game's random numbers (repeatable runs)\n"
        "  --data-dir DIR    folder of the save file (else SHAMBLE_DATA_DIR or ~/.local/share/shamble)\n"
        "  --scene NAME      start in this scene instead of FirstScene\n"
        "  --tap F:X,Y       a finger taps screen pixel (X, Y) (from the bottom left) at frame F; repeatable\n"
        "  --size WxH        window or offscreen frame size in pixels (default 1280x720)\n"
"  --safe-area L,T,R,B  keep HUD and menus clear of insets of L, T, R, B pixels from the left, top,\n"
        "                    right and bottom edges (a phone's notch and corners; default none on a desktop)\n"
        "  --dpi N           take the display as N pixels per inch (look speed by density; default unknown: 1)\n"
        "  --key F:NAME      key NAME (Escape, Space, Return, Tab, A-Z, 0-9) goes down at frame F; repeatable\n"
        "  --assets DIR      folder of the game's content\n"
        "  --validate        check every scene and template, print each error, exit 1 if any\n"
        "  --export-sounds DIR  write every synthesised sound as DIR/<name>.wav and exit\n"
        "  --fly             look round the scene with a free camera (WASD/arrows, E/Q, Shift, drag)\n"
        "  --fly-pose X,Y,Z,PITCH,YAW  start the free camera there (implies --fly)\n"
        "  --navmesh-png F   load the scene, write a top-down picture of its navigation mesh to F, exit\n"
        "  --bake-navmesh DIR  bake the navigation meshes of the levels into DIR (the build does this) and exit\n"
        "  --autoplay        a bot plays an arena from the main menu to the result panel and exits\n"
        "  --arena N         the arena the bot plays (1-3, default 1)\n"
        "  --mission N       the bot plays mission N (1-60) instead, from the menu to the result panel\n"
        "  --record new|veteran  with --autoplay: write that save record into the data folder first\n"
        "                    (veteran: every weapon bought at level 3, 5 grenades, 5 medkits)\n"
        "  --autoplay-limit S  give up (exit 1) after S seconds of game time in the level\n"
        "  --autoplay-trace  --autoplay, and a line of the bot's state every second of play\n"
        "  --no-ads          no ads (SHAMBLE_NO_ADS=1 too, over any option); a bot's game and a screenshot have\n"
        "                    none unless --ads\n"
        "  --ads             ads in a bot's game (it closes them) and in a screenshot too\n"
        "  --save-dump FILE          print a save file's record as JSON\n"
        "  --save-write JSON FILE    write a save file from a record in JSON (- reads standard input)");
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "shamble: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        // Strict numbers (engine/core/command_line.h): the whole text, within [min, max] of the
        // option's type, else a message naming the option. `number` takes any long long.
        auto numberIn = [&]<class T>(std::string_view v, T min, T max, T& out, std::string_view expected = {}) {
            std::string error;
            if (engine::cli::ParseNumber(a, v, min, max, out, error, expected)) return true;
            std::fprintf(stderr, "shamble: %s\n", error.c_str());
            return false;
        };
        [[maybe_unused]] auto number = [&](const char* v, long long& out) {
            return numberIn(v, std::numeric_limits<long long>::lowest(), std::numeric_limits<long long>::max(), out);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--governor") {
            o.governor = true;
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--frames") {
            const char* v = value("a count");
            if (!v || !numberIn(v, 0L, std::numeric_limits<long>::max(), o.frames)) return false;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v || !numberIn(v, uint64_t{0}, std::numeric_limits<uint64_t>::max(), o.seed)) return false;
            o.seeded = true;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            engine::Application::SetDataDirOverride(v);
        } else if (a == "--assets") {
            const char* v = value("a folder");
            if (!v) return false;
            engine::AssetFolders::Set({v});
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return false;
            o.scene = v;
            o.sceneGiven = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-trace") {
            o.autoplay = o.autoplayTrace = true;
        } else if (a == "--arena") {
            const char* v = value("1, 2 or 3");
            if (!v || !numberIn(v, 1, 3, o.arena)) return false;
        } else if (a == "--mission") {
            const char* v = value("a mission number, 1-60");
            if (!v || !numberIn(v, 1, 60, o.mission)) return false;
        } else if (a == "--record") {
            const char* v = value("new or veteran");
            if (!v) return false;
            if (std::string(v) != "new" && std::string(v) != "veteran") {
                std::fprintf(stderr, "shamble: --record needs new or veteran, not '%s'\n", v);
                return false;
            }
            o.record = v;
        } else if (a == "--autoplay-limit") {
            const char* v = value("seconds");
            // Above 0: the smallest positive double stands in for "more than nothing".
            if (!v || !numberIn(v, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                o.autoplayLimit, "a number of seconds above 0"))
                return false;
        } else if (a == "--tap") {
            const char* v = value("FRAME:X,Y");
            if (!v) return false;
            const auto parts = engine::cli::SplitAt(v, ":,");
            Options::Tap t{};
            constexpr float kFar = std::numeric_limits<float>::max();
            if (parts.empty()) {
                std::fprintf(stderr, "shamble: --tap needs FRAME:X,Y, not '%s'\n", v);
                return false;
            }
            if (!numberIn(parts[0], 0L, std::numeric_limits<long>::max(), t.frame, "FRAME:X,Y with a frame number of at least 0") ||
                !numberIn(parts[1], -kFar, kFar, t.x, "FRAME:X,Y with X a pixel position") ||
                !numberIn(parts[2], -kFar, kFar, t.y, "FRAME:X,Y with Y a pixel position"))
                return false;
            o.taps.push_back(t);
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v) return false;
            const auto parts = engine::cli::SplitAt(v, "x");
            if (parts.empty()) {
                std::fprintf(stderr, "shamble: --size needs WIDTHxHEIGHT (64-8192 each), not '%s'\n", v);
                return false;
            }
            if (!numberIn(parts[0], 64, 8192, o.width, "WIDTHxHEIGHT with a width from 64 to 8192") ||
                !numberIn(parts[1], 64, 8192, o.height, "WIDTHxHEIGHT with a height from 64 to 8192"))
                return false;
        } else if (a == "--safe-area") {
            const char* v = value("L,T,R,B");
            if (!v) return false;
            const auto all = engine::cli::SplitAt(v, ",,,");
            int lt[4] = {0, 0, 0, 0};
            if (all.size() != 4) {
                std::fprintf(stderr, "shamble: --safe-area needs L,T,R,B (four insets in pixels, 0-4096), not '%s'\n", v);
                return false;
            }
            for (int k = 0; k < 4; ++k)
                if (!numberIn(all[static_cast<size_t>(k)], 0, 4096, lt[k], "L,T,R,B insets from 0 to 4096 pixels")) return false;
            o.safeArea = engine::Screen::Insets{lt[0], lt[1], lt[2], lt[3]};
        } else if (a == "--dpi") {
            const char* v = value("N");
            if (!v) return false;
            int dpi = 0;
            if (!numberIn(std::string_view(v), 20, 2000, dpi)) return false;
            o.dpi = static_cast<float>(dpi);
        } else if (a == "--key") {
            const char* v = value("FRAME:NAME");
            if (!v) return false;
            const auto parts = engine::cli::SplitAt(v, ":");
            const engine::KeyCode key = parts.empty() ? engine::KeyCode::None : KeyFromName(std::string(parts[1]));
            if (key == engine::KeyCode::None) {
                std::fprintf(stderr, "shamble: --key needs FRAME:NAME with a known key name, not '%s'\n", v);
                return false;
            }
            long f = 0;
            if (!numberIn(parts[0], 0L, std::numeric_limits<long>::max(), f, "FRAME:NAME with a frame number of at least 0"))
                return false;
            o.keys.push_back({f, key});
        } else if (a == "--export-sounds") {
            const char* v = value("a folder");
            if (!v) return false;
            o.exportSoundsDir = v;
        } else if (a == "--fly") {
            o.fly = true;
        } else if (a == "--fly-pose") {
            const char* v = value("x,y,z,pitch,yaw");
            engine::FlyPose pose;
            if (!v || !engine::FlyPose::Parse(v, pose)) {
                std::fprintf(stderr, "shamble: --fly-pose needs x,y,z,pitch,yaw in numbers\n");
                return false;
            }
            o.fly = true;
            o.flyPose = pose;
        } else if (a == "--navmesh-png") {
            const char* v = value("a file");
            if (!v) return false;
            o.navmeshPng = v;
        } else if (a == "--bake-navmesh") {
            const char* v = value("a folder");
            if (!v) return false;
            o.bakeNavmeshDir = v;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--ads") {
            o.ads = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "shamble: unknown option '%s'\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

int ExportSounds(const std::string& dir) {
    std::string error;
    const int n = engine::ExportSoundLibrary(dir, error);
    if (n < 0) {
        std::fprintf(stderr, "shamble: --export-sounds: %s\n", error.c_str());
        return 1;
    }
    std::printf("shamble: wrote %d sounds to %s\n", n, dir.c_str());
    return 0;
}

int BakeNavMeshes(const std::string& dir) {
    std::string error;
    const int n = engine::NavMeshBuilder::BakeLevels(dir, error);
    if (n < 0) {
        std::fprintf(stderr, "shamble: --bake-navmesh: %s\n", error.c_str());
        return 1;
    }
    std::printf("shamble: %d level navigation meshes in %s\n", n, dir.c_str());
    return 0;
}

// Frame count, frame-time percentiles split into simulation and rendering, and the average frame's
// draw calls and triangles.
void PrintStats(const std::vector<double>& frames, const std::vector<double>& render, double drawCalls, double triangles) {
    const size_t n = frames.size();
    std::printf("stats: %zu frames\n", n);
    if (n == 0) return;
    std::vector<double> sim(n), ren(render);
    for (size_t i = 0; i < n; ++i) sim[i] = std::max(0.0, frames[i] - render[i]);
    auto line = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        auto pct = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))]; };
        std::printf("stats: %-10s p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, pct(0.5) * 1e3, pct(0.99) * 1e3, v.back() * 1e3);
    };
    line("frame", frames);
    line("simulation", sim);
    line("rendering", ren);
    std::printf("stats: average frame: %.1f draw calls, %.0f triangles\n", drawCalls / static_cast<double>(n),
                triangles / static_cast<double>(n));
}

// The 3D picture's scale the run ended at, and whether the frame-time governor chose it.
void PrintRenderScale(const engine::RenderSystem& render) {
    const auto& g = render.governor();
    if (render.governorEnabled())
        std::printf("stats: render scale %.2f (governor: %d step%s from %.2f)\n", static_cast<double>(g.scale()), g.steps(),
                    g.steps() == 1 ? "" : "s", static_cast<double>(g.ceiling()));
    else
        std::printf("stats: render scale %.2f (the quality's; no governor in a fixed-step run)\n",
                    static_cast<double>(render.quality().renderScale));
}

// A window was asked for (a plain `make run`) on a machine with no display: one line to say so,
// then the bot plays arena 1 as a demo (offscreen, so that a picture of it can be kept).
void StartDemoWithoutDisplay(Options& opt) {
    std::string why;
    if (engine::SdlBackend::WindowAvailable(why)) return;
    why = why.substr(0, why.find(';'));  // its advice is what follows here
    if (opt.sceneGiven || opt.fly || opt.frames >= 0 || !opt.navmeshPng.empty()) {
        // Something particular was asked for: the same run, drawn offscreen.
        std::printf("shamble: %s; running it offscreen instead\n", why.c_str());
        opt.offscreen = true;
        return;
    }
    std::printf("shamble: %s; the bot plays arena 1 as a demo instead (--headless or --offscreen choose otherwise)\n",
                why.c_str());
    std::fflush(stdout);
    opt.demo = true;
    opt.offscreen = true;
    if (!opt.autoplay) {
        opt.autoplay = true;
        opt.arena = 1;
    }
}

// The demo keeps one picture: the frame with the most zombies up, drawn only when a new most is
// seen (about once a second at most), and written to the data folder at the end.
class BusiestMoment {
public:
    void AfterFrame(engine::Engine& world, engine::RenderSystem* render, long frame) {
        if (!render || !render->drawing()) return;
        if (pending_ && render->hasCapture()) {
            best_ = render->lastCapture();
            bestFrame_ = frame - 1;
            pending_ = false;
        }
        if (frame % 60 != 0 || !world.FindWithTag("Player")) return;
        const size_t zombies = world.FindObjectsWithTag("Enemy").size();
        if (zombies > most_) {
            most_ = zombies;
            render->RequestCapture();
            pending_ = true;
        }
    }
    void Write() const {
        if (bestFrame_ < 0) {
            std::printf("shamble: no picture of the demo (nothing could be drawn offscreen)\n");
            return;
        }
        const std::string path = engine::Application::persistentDataPath() + "/demo-busiest.png";
        std::string error;
        if (engine::WritePng(path, best_, error))
            std::printf("shamble: wrote %s (frame %ld, %zu zombies up)\n", path.c_str(), bestFrame_, most_);
        else
            std::printf("shamble: no picture of the demo: %s\n", error.c_str());
    }

private:
    size_t most_ = 0;
    bool pending_ = false;
    long bestFrame_ = -1;
    engine::Bitmap best_;
};

}  // namespace

int main(int argc, char** argv) {
    engine::RouteLogThroughSdl();
    if (auto rc = game::RunSaveTool(argc, argv)) return *rc;
    engine::UseShippedAssets();
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;

    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngine(registry);
    game::RegisterGame(registry);

    if (!opt.exportSoundsDir.empty()) return ExportSounds(opt.exportSoundsDir);
    if (!opt.bakeNavmeshDir.empty()) return BakeNavMeshes(opt.bakeNavmeshDir);

    if (opt.validate) {
        const auto errors = engine::ValidateContent();
        for (const auto& e : errors) std::printf("validate: %s\n", e.c_str());
        std::printf("validate: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
        return errors.empty() ? 0 : 1;
    }

    if (opt.headless && (opt.offscreen || !opt.screenshot.empty())) {
        std::fprintf(stderr, "shamble: --headless draws nothing; --offscreen and --screenshot need graphics\n");
        return 2;
    }
    if (opt.autoplay && (opt.sceneGiven || opt.fly)) {
        std::fprintf(stderr, "shamble: --autoplay starts from FirstScene and plays with the player's own camera\n");
        return 2;
    }
    if (opt.noAds && opt.ads) {
        std::fprintf(stderr, "shamble: --no-ads and --ads contradict each other\n");
        return 2;
    }
    if (!opt.record.empty() && !opt.autoplay) {
        std::fprintf(stderr, "shamble: --record is the save record of a bot game; it needs --autoplay\n");
        return 2;
    }
    if (!opt.record.empty()) {
        // Before the first scene: the game controller reads the save file as it starts.
        std::string error;
        if (!game::WriteAutoplayRecord(opt.record, error)) {
            std::fprintf(stderr, "shamble: --record %s: %s\n", opt.record.c_str(), error.c_str());
            return 1;
        }
    }
    if (!opt.screenshot.empty() && opt.frames < 0) opt.frames = 1;
    if (!opt.headless && !opt.offscreen && opt.screenshot.empty()) StartDemoWithoutDisplay(opt);
    const bool window = !opt.headless && !opt.offscreen && opt.screenshot.empty();
    if (opt.headless && opt.frames < 0 && !opt.autoplay) {
        std::printf("shamble: headless with no end: add --frames N or --autoplay, or press Ctrl+C to stop\n");
        std::fflush(stdout);
    }
    // A game that runs until it is left will visit a level: synthesise its sounds on worker threads
    // while the menu is up, so the first level's activation finds them ready. A run of a fixed
    // number of frames (a screenshot, a look at the menu) builds them only if it gets that far.
    if (opt.frames < 0) engine::SoundLibrary::Prepare();

    const uint64_t seed =
        opt.seeded ? opt.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::Engine world;
    engine::EngineOptions eo;
    eo.width = opt.width;
    eo.height = opt.height;
    eo.backend = opt.headless ? engine::EngineOptions::Backend::Null
                              : window ? engine::EngineOptions::Backend::Window : engine::EngineOptions::Backend::Offscreen;
    // Ads: on in the game; off with --no-ads or SHAMBLE_NO_ADS, and in a bot's game or a screenshot
    // unless --ads (an interstitial that happens to be filled by frame N would stand in the picture).
    eo.ads.enabled =
        opt.ads || (!opt.noAds && !opt.autoplay && opt.screenshot.empty() && !engine::AdsSettings::OffByEnvironment());
    if (eo.ads.enabled) {
        std::string error;
        if (!engine::AdsSettings::Load(eo.ads, error)) {
            std::fprintf(stderr, "shamble: %s\n", error.c_str());
            return 1;
        }
        eo.ads.seed = seed;  // its own draws: ads do not change the game's random numbers
    }
    engine::InstallSystems(world, eo);
    game::InstallGameSystems(world);
    // Over what the back end found on the display.
    if (opt.safeArea) engine::Screen::SetSafeAreaInsets(*opt.safeArea);
    if (opt.dpi > 0) engine::Screen::SetDpi(opt.dpi);
    if (eo.backend != engine::EngineOptions::Backend::Null && !world.backend()->hasGraphics() && !opt.demo) {
        std::fprintf(stderr, "shamble: no graphics for %s (the lines above say why); --headless runs without\n",
                     window ? "a window" : "offscreen rendering");
        return 1;
    }
    auto* render = world.GetSystem<engine::RenderSystem>();
    auto* sdl = dynamic_cast<engine::SdlBackend*>(world.backend());
    if (!world.scenes().LoadNow(opt.scene)) {
        std::fprintf(stderr, "shamble: cannot load the scene '%s'\n", opt.scene.c_str());
        return 1;
    }
    if (opt.fly) {
        engine::FlyCamera::Install(world, opt.flyPose);
        game::PlayerControls::Install(world).SetSuspended(true);  // the keys and mouse fly the camera
    }
    if (!opt.navmeshPng.empty()) {
        if (engine::NavMeshImage::WriteActive(opt.navmeshPng)) return 0;
        std::fprintf(stderr, "shamble: --navmesh-png: %s not written\n", opt.navmeshPng.c_str());
        return 1;
    }

    if (opt.demo && render) render->SetDrawOnlyCaptures(true);
    BusiestMoment busiest;

    std::optional<game::AutoplayBot> bot;
    if (opt.autoplay) {
        game::AutoplayOptions ao;
        ao.arena = opt.arena;
        ao.mission = opt.mission;
        ao.record = opt.record;
        ao.gameTimeLimit = opt.autoplayLimit;
        ao.report = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        if (opt.autoplayTrace)
            ao.trace = [](const std::string& line) {
                std::printf("trace: %s\n", line.c_str());
                std::fflush(stdout);
            };
        bot.emplace(world, ao);
    }

    // Only a window run has a real frame time for the governor to judge; the others step a fixed
    // 1/60 s and keep the quality's render scale, so their pictures repeat (unless --governor).
    const bool governed = render && (window || opt.governor);
    if (governed) render->SetGovernorEnabled(true);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto lastStart = last;
    long frame = 0;
    std::vector<double> frameTimes, renderTimes;
    double drawCalls = 0, triangles = 0;
    while (!engine::Application::isQuitting() && (opt.frames < 0 || frame < opt.frames)) {
        // Window runs follow real time; the others step a fixed 1/60 s so runs repeat.
        double dt = 1.0 / 60.0;
        const auto start = Clock::now();
        if (window) {
            dt = std::chrono::duration<double>(start - last).count();
            last = start;
        }
        if (render && frame + 1 == opt.frames && !opt.screenshot.empty()) render->RequestCapture();
        for (const auto& t : opt.taps) {
            constexpr int kTapFinger = 9;
            if (t.frame == frame) engine::Input::QueueTouchDown(kTapFinger, {t.x, t.y});
            if (t.frame + 1 == frame) engine::Input::QueueTouchUp(kTapFinger, {t.x, t.y});
        }
        for (const auto& k : opt.keys) {
            if (k.frame == frame) engine::Input::QueueKey(k.key, true);
            if (k.frame + 1 == frame) engine::Input::QueueKey(k.key, false);
        }
        if (bot) {
            if (bot->finished()) break;
            bot->BeforeFrame();
        }
        world.Frame(dt);
        ++frame;
        if (opt.demo) busiest.AfterFrame(world, render, frame);
        const auto end = Clock::now();
        if (opt.stats) {
            frameTimes.push_back(std::chrono::duration<double>(end - start).count());
            renderTimes.push_back((render ? render->lastRenderSeconds() : 0) + (sdl ? sdl->lastPresentSeconds() : 0));
            if (render) {
                drawCalls += render->lastFrameStats().drawCalls;
                triangles += static_cast<double>(render->lastFrameStats().triangles);
            }
        }
        if (governed) {
            const double length = std::chrono::duration<double>(start - lastStart).count();
            lastStart = start;
            const double work = std::chrono::duration<double>(end - start).count() - (sdl ? sdl->lastPresentSeconds() : 0);
            if (frame > 1) render->GovernFrame(length, std::max(0.0, work));
        }
        if (window && engine::Application::targetFrameRate > 0) {
            const auto next = start + std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            std::this_thread::sleep_until(next);
        }
    }
    int status = 0;
    if (!opt.screenshot.empty()) {
        std::string error;
        if (!render || !render->hasCapture()) {
            std::fprintf(stderr, "shamble: no frame was drawn for the screenshot\n");
            status = 1;
        } else if (!engine::WritePng(opt.screenshot, render->lastCapture(), error)) {
            std::fprintf(stderr, "shamble: %s\n", error.c_str());
            status = 1;
        } else {
            std::printf("shamble: wrote %s (frame %ld, %dx%d)\n", opt.screenshot.c_str(), frame,
                        render->lastCapture().width, render->lastCapture().height);
        }
    }
    if (opt.demo) busiest.Write();
    if (opt.stats) {
        PrintStats(frameTimes, renderTimes, drawCalls, triangles);
        if (render) PrintRenderScale(*render);
    }
    if (bot) {
        std::printf("autoplay: %d pickups taken\n", bot->pickupsTaken());
        if (bot->phase() == game::AutoplayBot::Phase::Failed) {
            std::fprintf(stderr, "%s\n", bot->failure().c_str());
            status = 1;
        } else if (!bot->finished()) {
            std::fprintf(stderr, "autoplay: stopped after %ld frames before the result panel\n", frame);
            status = 1;
        }
    }
    engine::Log::Info("app", "ran " + std::to_string(frame) + " frames, ended in scene '" +
                                 engine::SceneManager::ActiveSceneName() + "'");
    return status;
}
