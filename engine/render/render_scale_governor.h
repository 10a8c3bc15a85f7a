#pragma once
// Holds a phone at 60 frames a second without touching the player's quality choice: when frames
// keep taking longer than the 16.7 ms budget the 3D picture is drawn smaller, in steps of 0.1 of the
// screen's size down to 0.6, and when the work of a frame leaves room for the next step up, it goes
// back up (never above the quality's own render scale).
//
// Judged over windows of 30 frames by their median, so a single hitch (a scene load, a burst of
// effects) changes nothing; one step at a time, with a pause after each step so the frame time can
// settle at the new size before the next judgement.
#include <vector>

namespace engine {

class RenderScaleGovernor {
public:
    static constexpr double kBudgetSeconds = 1.0 / 60.0 + 0.00003;  // 16.7 ms
    static constexpr float kMinScale = 0.6f;
    static constexpr float kStep = 0.1f;
    static constexpr int kWindow = 30;         // frames per judgement
    static constexpr int kWindowsToLower = 2;  // slow windows in a row before a step down
    static constexpr int kWindowsToRaise = 4;  // roomy windows in a row before a step up
    static constexpr double kRoom = 0.8;       // the next step's predicted work under 80 % of the budget

    // `ceiling` is the quality's render scale, the most the governor gives back.
    explicit RenderScaleGovernor(float ceiling = 1) { Reset(ceiling); }
    void Reset(float ceiling);

    // One frame: its whole length (frame start to frame start, waits included) and the part of it the
    // game worked (without waiting for the display). Returns the scale to draw the next frame at.
    float Update(double frameSeconds, double workSeconds);

    float scale() const { return scale_; }
    float ceiling() const { return ceiling_; }
    int steps() const { return steps_; }  // changes made so far

private:
    static double Median(std::vector<double>& v);
    float ceiling_ = 1, floor_ = kMinScale, scale_ = 1;
    std::vector<double> frames_, work_;
    int slowWindows_ = 0, roomyWindows_ = 0;
    int settle_ = 0;  // windows still to skip after a change
    int steps_ = 0;
};

}  // namespace engine
