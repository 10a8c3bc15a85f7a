#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/data/scene_manager.h"
#include "support/world.h"

// The engine knows the scene manager only as its scene hook: what the hook is promised (its turn
// at the end of a frame, its shutdown before the objects go) and what an engine without one does.
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct RecordingHook : engine::SceneHook {
    void EndOfFrame() override { Calls().push_back("hook end of frame"); }
    void Shutdown() override { Calls().push_back("hook shutdown"); }
    ~RecordingHook() override { Calls().push_back("hook gone"); }
};

struct RecordingSystem : engine::EngineSystem {
    void OnEndOfFrame() override { Calls().push_back("system end of frame"); }
};

struct Doomed : engine::Component {
    void Update() override {
        Calls().push_back("update");
        engine::Destroy(&gameObject());
    }
    void OnDestroy() override { Calls().push_back("object destroyed"); }
};

struct Lingering : engine::Component {
    void OnDestroy() override { Calls().push_back("object gone with the engine"); }
};

}  // namespace

TEST(SceneHook, HasTheLastTurnOfAFrameAndShutsDownBeforeAnyObjectGoes) {
    Calls().clear();
    {
        engine::Engine e;
        e.AddSystem(std::make_unique<RecordingSystem>());
        e.SetSceneHook(std::make_unique<RecordingHook>());
        e.CreateObject("Doomed")->AddComponent<Doomed>();
        e.CreateObject("Lingering")->AddComponent<Lingering>();
        e.Frame(1.0 / 60);
        EXPECT_EQ(Calls(),
                  (std::vector<std::string>{"update", "object destroyed", "system end of frame", "hook end of frame"}));
        Calls().clear();
    }
    // Shutdown first (a background load is joined while everything it prepares for exists); the
    // hook itself goes last, after the objects and the systems.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hook shutdown", "object gone with the engine", "hook gone"}));
}

TEST(SceneHook, AnEngineWithoutOneRunsAndSceneManagerOfInstallsOneOnce) {
    engine::Engine e;
    EXPECT_EQ(e.sceneHook(), nullptr);
    e.Frame(1.0 / 60);  // no scene manager: nothing to switch
    engine::SceneManager& sm = engine::SceneManager::Of(e);
    EXPECT_EQ(e.sceneHook(), &sm);
    EXPECT_EQ(&engine::SceneManager::Of(e), &sm);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "");
    e.Frame(1.0 / 60);
}

TEST(SceneHook, ReplacingTheHookShutsTheOldOneDown) {
    Calls().clear();
    engine::Engine e;
    e.SetSceneHook(std::make_unique<RecordingHook>());
    e.SetSceneHook(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"hook shutdown", "hook gone"}));
    e.Frame(1.0 / 60);
}

TEST(SceneHook, TheGameFindsTheSceneManagerTheWorldInstalled) {
    test::World world;
    world.WriteScene("Yard", R"({"objects": [{"name": "Gate"}]})");
    ASSERT_TRUE(world.LoadScene("Yard"));
    EXPECT_EQ(world.engine().sceneHook(), &engine::SceneManager::Of(world.engine()));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Yard");
    ASSERT_NE(world.engine().backend(), nullptr);
    EXPECT_STREQ(world.engine().backend()->name(), "null");
}
