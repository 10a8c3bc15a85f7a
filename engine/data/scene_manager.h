#pragma once
// Scenes by name (assets/scenes/<name>.json):
//   {"settings": {...per-system scene settings...}, "objects": [object specs, in load order]}
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/json.h"

namespace engine {

class GameObject;
class ReadContext;

// A scene file, parsed.
struct SceneDocument {
    std::string name;
    std::string file;  // "scenes/Level1.json", for messages
    std::shared_ptr<const Json> json;
    const Json* settings() const;  // "settings" object, or null
};

// A background scene load. progress runs 0..0.9 while the file is read and prepared, stays at 0.9
// until allowSceneActivation, then the scene activates at the end of a frame: progress 1, isDone.
class AsyncOperation {
public:
    float progress() const;
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // The worker has finished (read and prepared, or failed); activation may follow.
    bool ready() const { return ready_.load(); }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }
    ~AsyncOperation();

    // Tests of loading screens: while set (>= 0), every background load reports this progress
    // until it activates, however far its worker is. A negative value clears it.
    static void OverrideProgressForTesting(float progress);

private:
    friend class SceneManager;
    std::string scene_;
    std::atomic<float> workerProgress_{0};
    std::atomic<bool> ready_{false};
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    SceneDocument doc_;  // written by the worker before ready_
    std::thread worker_;
};

// One per engine, in the engine's scene hook: whoever builds the engine installs it (Of does so on
// first use, so a bare engine in a test or a tool has scenes too).
class SceneManager final : public SceneHook {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;

    // The scene manager of `engine`, installed now if it has none yet.
    static SceneManager& Of(Engine& engine);

    // The game's calls, on the current engine.
    static void LoadScene(const std::string& name);  // switches at the end of this frame
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
    // Called after every scene switch, with the new scene's name, for as long as `owner` lives
    // (null owner: for as long as the engine lives).
    static void AddSceneLoaded(const Object* owner, std::function<void(const std::string&)> fn);

    // Loads a scene now (start-up, tests); false with the reason logged when it cannot.
    bool LoadNow(const std::string& name);
    // Reads and parses a scene file; false with `error` set.
    static bool ReadDocument(const std::string& name, SceneDocument& doc, std::string& error);

    // Builds a scene's objects, inert, in file order; content errors go to ctx.
    static std::vector<GameObject*> BuildObjects(Engine& engine, const SceneDocument& doc, ReadContext& ctx);

    const std::string& activeName() const { return active_; }
    void EndOfFrame() override;
    void Shutdown() override;

private:
    void Activate(const SceneDocument& doc);
    Engine& engine_;
    std::string active_;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    struct Listener {
        ObjectId owner;
        bool hasOwner;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
