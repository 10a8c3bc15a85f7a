#pragma once
// A small world for tests: an engine on the null back end, a fixed 1/60 s frame, a private content
// folder for scene and template files written by the test, and captured log lines.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"

namespace engine {
class ComponentRegistry;
}

namespace test {

void RegisterTestComponents(engine::ComponentRegistry& registry);

class World {
public:
    World();
    ~World();

    engine::Engine& engine() { return engine_; }
    // Runs n frames of `dt` seconds (real time; scaled by Time::timeScale inside).
    void Step(int n = 1, double dt = 1.0 / 60.0);
    // Writes assets/scenes/<name>.json or assets/templates/<name>.json into the world's folder.
    void WriteScene(const std::string& name, const std::string& json);
    void WriteTemplate(const std::string& name, const std::string& json);
    bool LoadScene(const std::string& name) { return engine::SceneManager::Of(engine_).LoadNow(name); }
    const std::filesystem::path& assetsDir() const { return dir_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    const std::vector<std::string>& logLines() const { return log_; }
    bool LogContains(const std::string& text) const;
    void ClearLog() { log_.clear(); }

private:
    std::filesystem::path dir_;
    std::filesystem::path dataDir_;
    std::vector<std::string> log_;
    engine::Log::Sink oldSink_;
    engine::Engine engine_;
};

}  // namespace test
