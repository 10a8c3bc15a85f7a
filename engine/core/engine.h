#pragma once
// The engine: owns every object, runs the frame order, schedules routines, drives the systems.
//
// Frame order (Frame):
//  1. Input takes the queued platform events; systems' OnInput (UI pointer routing); then the
//     main-thread queue is drained: work posted from other threads (the ads SDK's events) runs
//     here, after this frame's input and before any fixed step, Start or Update
//  2. fixed steps of Time::fixedDeltaTime scaled seconds: FixedUpdate, systems' OnFixedStep
//  3. Start for components that have not started
//  4. Update
//  5. routines whose wait is over
//  6. systems' OnAnimate
//  7. LateUpdate
//  8. systems' OnAudio, OnRender
//  9. marked objects destroyed, a requested scene switch, scene-loaded notifications
//
// Held frames. While the game is held (a full-screen ad over it, as if the application were in
// the background), a frame runs none of the above for the game: its clocks stand still (no
// time, no frame count), no component is called, no routine resumes and the main-thread queue
// waits. Only the platform's events are polled, systems get OnHeldFrame with the real frame time
// (the one holding the game takes its own input there), and the frame is rendered and shown.
//
// The background. When the application goes to the background (the back end says so, or a test
// calls SetApplicationPaused), at once: every touch, key and button is let go in Input, every
// awake component gets OnApplicationPause(true) (the game pauses its level and saves its record),
// then every system (audio goes quiet). From then on the game is held, and a frame only polls
// the platform: nothing is drawn, presented or heard. Coming back, systems get
// OnApplicationPause(false) first (audio resumes; the renderer rebuilds its GL objects if the
// context was made anew), then components; the next frame lets the game go, unless an ad still
// holds it. Presses the UI held when the application left end in that first frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/routine.h"

namespace engine {

class PlatformBackend;

// The engine's hold on the scene manager (engine/data/scene_manager.h), which sits above it: its
// turn at the very end of each frame, after every system's, where a requested scene switch happens;
// and its shutdown when the engine goes, before any object does (background loads are joined while
// the systems they prepare for still exist). The engine owns it.
class SceneHook {
public:
    virtual ~SceneHook() = default;
    virtual void EndOfFrame() = 0;
    virtual void Shutdown() {}
};

class Engine {
public:
    Engine();
    // An inert world for checking content: the game's clock, input and quit flag are left alone.
    struct Inert {};
    explicit Engine(Inert);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread's game (the latest one constructed that still exists).
    static Engine& current();
    static Engine* currentOrNull();

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* obj, float delaySeconds = 0);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    // By name, or by path from a root ("Canvas/HUD/Health").
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* root : RootsInSearchOrder())
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Roots: persistent ones first, then the scene's in load order.
    std::vector<GameObject*> RootsInSearchOrder() const;
    size_t objectCount() const { return objects_.size(); }
    // Builders create trees inert, then wake them at once: Awake+OnEnable in tree order.
    void BeginBuild(GameObject* root);
    void AwakeTree(GameObject* root);

    // Frames.
    void Frame(double realDeltaSeconds);
    uint64_t frameIndex() const { return Time::frameCount; }
    // Holds the game from the next frame on, or lets it go on (see "Held frames" above).
    void SetHeld(bool held) { holdRequested_ = held; }
    bool held() const { return held_; }
    // The application goes to the background or comes back (see "The background" above).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return background_; }

    // Work for the game thread from any thread, run in step 1 of the next frame that is not held.
    MainThreadQueue& mainThreadQueue() { return mainThreadQueue_; }

    // Routines (through Component::StartRoutine).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines(Component& owner);
    size_t routineCount() const { return routines_.size(); }

    // Systems.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
    // Calls f on every system by index: a system installed on first use (by a component created
    // inside another system's hook) joins the walk safely instead of invalidating it.
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    // The scene manager, installed by whoever builds the engine (SceneManager::Of installs one on
    // first use); null until then.
    void SetSceneHook(std::unique_ptr<SceneHook> hook);
    SceneHook* sceneHook() const { return scenes_.get(); }

    // Platform back end (window, offscreen or null); the engine polls it in step 1. Installed by
    // whoever builds the engine; null installs the null back end, which is there from the start.
    void SetBackend(std::unique_ptr<PlatformBackend> backend);
    PlatformBackend* backend() const { return backend_.get(); }

    // Called for the lifecycle of objects; used by the scene manager.
    void DestroyAllExceptPersistent();
    void DestroyImmediate(GameObject* obj);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        uint64_t id;
        bool cancelled;
    };
    struct DelayedDestroy {
        Ref<GameObject> target;
        double at;  // Time::timeAsDouble
    };

    void RegisterComponent(Component* c);
    void MarkDestroyed(GameObject* obj);
    void CancelRoutinesOf(GameObject& obj);
    void RunFixedSteps();
    void HeldFrame(double realDeltaSeconds);
    // One per-frame call on every started, enabled, active component of `list` (creation order);
    // the ones whose call turned out to be the base one leave the list.
    void RunPass(std::vector<Component*>& list, void (Component::*call)(), unsigned char noPassBit);
    void RunStarts();
    void NoteActivation() { ++activationEpoch_; }
    void RunRoutines();
    void CompactRoutines();
    void EndOfFrame();
    void DeleteMarked();
    void DeleteTree(GameObject* obj);
    void SendLifecycleOnDestroy(GameObject* obj);
    void RemoveRoot(GameObject* obj);

    Engine* previous_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> sceneRoots_;
    std::vector<GameObject*> persistentRoots_;
    std::vector<Component*> components_;  // dispatch list in creation order
    // components_ less those found to have no such call of their own.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    // Components not started yet, in creation order. One found unable to start (inactive object,
    // switched off, not awake, tree still being built) is passed over without being looked at
    // until something that could change that has happened (a new activation epoch).
    struct Unstarted {
        Component* component;
        uint64_t idleSince;  // activation epoch when last found unable to start; 0: look at it
    };
    std::vector<Unstarted> unstarted_;
    uint64_t activationEpoch_ = 1;  // moves on whenever an object or component may have become able to start
    bool anyDestroyed_ = false;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;
    double fixedAccumulator_ = 0;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<SceneHook> scenes_;
    std::unique_ptr<PlatformBackend> backend_;
    MainThreadQueue mainThreadQueue_;
    bool held_ = false;
    bool holdRequested_ = false;
    bool background_ = false;
};

// The game's view of the engine (Unity-style free functions on the current engine).
inline GameObject* FindWithTag(std::string_view tag) { return Engine::current().FindWithTag(tag); }
inline std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) {
    return Engine::current().FindObjectsWithTag(tag);
}
inline void Destroy(GameObject* obj, float delaySeconds = 0) { Engine::current().Destroy(obj, delaySeconds); }
inline void Destroy(Component* c) { Engine::current().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* obj) { Engine::current().DontDestroyOnLoad(obj); }
inline GameObject* CreateObject(std::string name, Transform* parent = nullptr) {
    return Engine::current().CreateObject(std::move(name), parent);
}

}  // namespace engine
