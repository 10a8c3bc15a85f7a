#pragma once
// A free-flying camera for looking round a level (`shamble --scene Level2 --fly`): W/S/A/D or the
// arrows move along the view, E and Q rise and sink, Shift is faster, dragging with the mouse (or
// a finger) turns the view. It runs on real time, so it also flies while the game is paused. High
// above the level (more than `clearAbove` metres over where it started) the fog is lifted so the
// whole level can be seen from up there.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/post_process_stack.h"

namespace engine {

class Engine;

// Where the fly camera starts: a position and the view's pitch and yaw in degrees.
struct FlyPose {
    Vector3 position{0, 0, 0};
    float pitch = 0;  // positive looks down
    float yaw = 0;    // positive turns right; 0 looks along +z

    // "x,y,z,pitch,yaw" (pitch and yaw may be left out); false when it does not read.
    static bool Parse(const std::string& text, FlyPose& out);
};

class FlyCamera : public Component {
public:
    float speed = 10;      // metres per second, > 0
    float fastFactor = 4;  // speed multiplier while Shift is held
    float degreesPerPixel = 0.2f;
    float clearAbove = 15;  // metres
    float pitch = 0;
    float yaw = 0;

    void SetPose(const FlyPose& pose);
    void Update() override;
    // Whatever the scene switches on later (a HUD spawned with the player, a menu canvas, the
    // player's camera) goes dark again before it is drawn.
    void LateUpdate() override;

    // Takes over the view of the loaded scene: a new camera object at `pose` (or where the main
    // camera stands), every other camera switched off and every canvas hidden, so the level itself
    // is what is seen.
    static FlyCamera* Install(Engine& engine, const std::optional<FlyPose>& pose);

private:
    void FollowFog();
    void HideTheRest();
    bool dragging_ = false;
    float groundY_ = 0;
    int fog_ = -1;  // the scene's fog flag, -1 until first seen
    // The replaced camera's post-processing, copied onto this one and switched on and off with it.
    Ref<PostProcessStack> sourceStack_;
    Ref<PostProcessStack> stack_;
    Vector2 lastPointer_{0, 0};
};

}  // namespace engine
