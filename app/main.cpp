// shamble: the game. Command line:
//   shamble [--headless] [--frames N] [--seed S] [--data-dir DIR] [--scene NAME] [--assets DIR]
//           [--validate] [--navmesh-png FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/modules.h"
#include "engine/navigation/nav_mesh_image.h"
#include "engine/platform/application.h"
#include "game/register_game.h"

namespace {

struct Options {
    bool headless = false;
    bool validate = false;
    long frames = -1;  // run until quit
    uint64_t seed = 0;
    bool seeded = false;
    std::string scene = "FirstScene";
    std::string navmeshPng;  // write the scene's navigation mesh as a picture and exit
};

void Usage() {
    std::puts(
        "usage: shamble [options]\n"
        "  --headless        run without a window, sound or GPU, at a fixed 1/60 s per frame\n"
        "  --frames N        stop after N frames\n"
        "  --seed S          seed the game's random numbers (repeatable runs)\n"
        "  --data-dir DIR    folder of the save file (else SHAMBLE_DATA_DIR or ~/.local/share/shamble)\n"
        "  --scene NAME      start in this scene instead of FirstScene\n"
        "  --assets DIR      folder of the game's content\n"
        "  --validate        check every scene and template, print each error, exit 1 if any\n"
        "  --navmesh-png F   load the scene, write a top-down picture of its navigation mesh to F, exit");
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
        auto number = [&](const char* v, long long& out) {
            char* end = nullptr;
            out = std::strtoll(v, &end, 10);
            if (!end || *end || end == v) {
                std::fprintf(stderr, "shamble: %s needs a number, not '%s'\n", a.c_str(), v);
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--frames") {
            const char* v = value("a count");
            long long n;
            if (!v || !number(v, n) || n < 0) return false;
            o.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            const char* v = value("a number");
            long long n;
            if (!v || !number(v, n)) return false;
            o.seed = static_cast<uint64_t>(n);
            o.seeded = true;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            engine::Application::SetDataDirOverride(v);
        } else if (a == "--assets") {
            const char* v = value("a folder");
            if (!v) return false;
            engine::Application::SetAssetsPath(v);
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return false;
            o.scene = v;
        } else if (a == "--navmesh-png") {
            const char* v = value("a file");
            if (!v) return false;
            o.navmeshPng = v;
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

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;

    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngine(registry);
    game::RegisterGame(registry);

    if (opt.validate) {
        const auto errors = engine::ValidateContent();
        for (const auto& e : errors) std::printf("validate: %s\n", e.c_str());
        std::printf("validate: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
        return errors.empty() ? 0 : 1;
    }

    if (!opt.headless) {
        std::puts("shamble: no window back end yet; running headless (--headless)");
        opt.headless = true;
    }

    engine::Random::InitState(opt.seeded ? opt.seed
                                         : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Engine world;
    engine::EngineOptions eo;
    eo.backend = engine::EngineOptions::Backend::Null;
    engine::InstallSystems(world, eo);
    if (!world.scenes().LoadNow(opt.scene)) return 1;
    if (!opt.navmeshPng.empty()) return engine::NavMeshImage::WriteActive(opt.navmeshPng) ? 0 : 1;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    while (!engine::Application::isQuitting() && (opt.frames < 0 || frame < opt.frames)) {
        double dt = 1.0 / 60.0;
        if (!opt.headless) {
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        world.Frame(dt);
        ++frame;
    }
    engine::Log::Info("app", "ran " + std::to_string(frame) + " frames, ended in scene '" +
                                 engine::SceneManager::ActiveSceneName() + "'");
    return 0;
}
