#pragma once
// FPSDisplay: fixes the game's screen once a level starts (1280 pixels wide, 600 high on screens
// twice as wide as high or wider, 720 otherwise, full screen; at most 60 frames a second) and keeps
// a smoothed real frame time that runs on while the game is paused.
//
// While the game-wide "show frame time" switch is on, the smoothed time shows at the top of the
// screen from its middle, e.g. "16.7 ms (60 fps)", in dark blue at a fiftieth of the screen's
// height. The settings panel flips the switch (SetShowFrameTime, or a button bound to the
// component's "ToggleFrameTime"); it is not saved.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

class FPSDisplay : public engine::Component {
public:
    static void Describe(engine::Schema<FPSDisplay>& s);
    void Start() override;
    void Update() override;

    // The game-wide switch of the frame-time line.
    static void SetShowFrameTime(bool on) { showFrameTime_ = on; }
    static bool showFrameTime() { return showFrameTime_; }
    void ToggleFrameTime() { showFrameTime_ = !showFrameTime_; }

    float smoothedFrameTime() const { return deltaTime; }

    // The screen size the game asks for on a screen of this size.
    static void ResolutionFor(int screenWidth, int screenHeight, int& width, int& height);
    // The shown line for a smoothed frame time in seconds: "16.7 ms (60 fps)".
    static std::string FrameTimeText(float seconds);
    // The text object of the line, once it has been shown.
    engine::Text* frameTimeText() const { return text_.get(); }

private:
    void ShowLine();

    float deltaTime = 0;  // smoothed unscaled frame time, seconds
    static inline bool showFrameTime_ = false;
    engine::Ref<engine::GameObject> line_;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::Text> text_;
};

}  // namespace game
