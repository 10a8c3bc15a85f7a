// shamble: the game. Its command line is the table in app/command_line_options.cpp (`shamble
// --help` prints it); the save tool's forms (--save-dump, --save-write) are read first.
//
// On phones SDL owns the real entry point and calls ours as SDL_main (SDL_main.h renames main
// where that is so; on the desktop main stays main).
#include <SDL2/SDL_main.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line_options.h"
#include "engine/audio/sound_library.h"
#include "engine/core/backend.h"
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
void PrintStats(const std::vector<double>& frames, const std::vector<double>& render, double drawCalls,
                double triangles) {
    const size_t n = frames.size();
    std::printf("stats: %zu frames\n", n);
    if (n == 0) return;
    std::vector<double> sim(n);
    for (size_t i = 0; i < n; ++i) sim[i] = std::max(0.0, frames[i] - render[i]);
    auto line = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        auto pct = [&](double p) {
            return v[std::min(v.size() - 1, static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1))))];
        };
        std::printf("stats: %-10s p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, pct(0.5) * 1e3, pct(0.99) * 1e3,
                    v.back() * 1e3);
    };
    line("frame", frames);
    line("simulation", sim);
    line("rendering", render);
    std::printf("stats: average frame: %.1f draw calls, %.0f triangles\n", drawCalls / static_cast<double>(n),
                triangles / static_cast<double>(n));
}

// The 3D picture's scale the run ended at, and whether the frame-time governor chose it.
void PrintRenderScale(const engine::RenderSystem& render) {
    const auto& g = render.governor();
    if (render.governorEnabled())
        std::printf("stats: render scale %.2f (governor: %d step%s from %.2f)\n", static_cast<double>(g.scale()),
                    g.steps(), g.steps() == 1 ? "" : "s", static_cast<double>(g.ceiling()));
    else
        std::printf("stats: render scale %.2f (the quality's; no governor in a fixed-step run)\n",
                    static_cast<double>(render.quality().renderScale));
}

// A window was asked for (a plain `make run`) on a machine with no display: one line to say so,
// then the bot plays arena 1 as a demo (offscreen, so that a picture of it can be kept).
void StartDemoWithoutDisplay(app::CommandLineOptions& opt) {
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
        else std::printf("shamble: no picture of the demo: %s\n", error.c_str());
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
    app::CommandLineOptions opt;
    {
        std::string error;
        switch (app::ParseCommandLine({argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)}, opt, error)) {
            case engine::cli::ParseStatus::Help: std::fputs(app::UsageText().c_str(), stdout); return 0;
            case engine::cli::ParseStatus::Unknown:
                // An option the game does not know: say what it does know.
                std::fprintf(stderr, "shamble: %s\n", error.c_str());
                std::fputs(app::UsageText().c_str(), stdout);
                return 2;
            case engine::cli::ParseStatus::Refused: std::fprintf(stderr, "shamble: %s\n", error.c_str()); return 2;
            case engine::cli::ParseStatus::Ok: break;
        }
    }
    if (opt.dataDir) engine::Application::SetDataDirOverride(*opt.dataDir);
    engine::UseShippedAssets();
    if (opt.assetsDir) engine::AssetFolders::Set({*opt.assetsDir});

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

    const uint64_t seed = opt.seeded
                              ? opt.seed
                              : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::Engine world;
    engine::EngineOptions eo;
    eo.width = opt.width;
    eo.height = opt.height;
    eo.backend = opt.headless ? engine::EngineOptions::Backend::Null
                 : window     ? engine::EngineOptions::Backend::Window
                              : engine::EngineOptions::Backend::Offscreen;
    // Ads: on in the game; off with --no-ads or SHAMBLE_NO_ADS, and in a bot's game or a screenshot
    // unless --ads (an interstitial that happens to be filled by frame N would stand in the picture).
    eo.ads.enabled = opt.ads || (!opt.noAds && !opt.autoplay && opt.screenshot.empty() &&
                                 !engine::AdsSettings::OffByEnvironment());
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
    const engine::PlatformBackend* platform = world.backend();
    if (!engine::SceneManager::Of(world).LoadNow(opt.scene)) {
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
            renderTimes.push_back((render ? render->lastRenderSeconds() : 0) + platform->lastPresentSeconds());
            if (render) {
                drawCalls += render->lastFrameStats().drawCalls;
                triangles += static_cast<double>(render->lastFrameStats().triangles);
            }
        }
        if (governed) {
            const double length = std::chrono::duration<double>(start - lastStart).count();
            lastStart = start;
            const double work = std::chrono::duration<double>(end - start).count() - platform->lastPresentSeconds();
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
