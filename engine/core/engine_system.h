#pragma once
#include <string>

namespace engine {

struct SceneDocument;
class GameObject;

// A service the engine drives in its frame order (physics, animation, audio, rendering, UI...).
// Systems are added once at start-up and called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnInput() {}                  // step 1, after Input took this frame's events
    virtual void OnFixedStep(float /*dt*/) {}  // step 2, after FixedUpdate of all components
    virtual void OnAnimate(float /*dt*/) {}    // step 6
    virtual void OnAudio() {}                  // step 8
    virtual void OnRender() {}                 // step 8, after audio
    virtual void OnEndOfFrame() {}             // step 9, after destruction
    // The game is held (a full-screen ad) or let go again; called at the start of the first frame
    // of the new state.
    virtual void OnHoldChanged(bool /*held*/) {}
    // The application goes to the background (true) or comes back (false), at once when the
    // platform says so. While away the game is held and nothing is drawn or heard; see Engine.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // A held frame, after the platform's events were polled: real seconds since the last frame.
    virtual void OnHeldFrame(double /*realDeltaSeconds*/) {}

    // Scene loading. PrepareScene runs on the loader's worker thread for LoadSceneAsync (on the
    // game thread for LoadScene) with the parsed file: heavy work that needs no objects, such as
    // baking a navigation mesh. OnSceneUnloading runs on the game thread before the old scene's
    // objects go; OnSceneActivated after the new scene's objects had their Awake.
    virtual void PrepareScene(const SceneDocument& /*doc*/) {}
    virtual void OnSceneUnloading() {}
    virtual void OnSceneActivated(const std::string& /*sceneName*/) {}
};

}  // namespace engine
