/*
 * Turns a stream of frame times into a render scale by gathering kWindow samples, then judging the
 * medians of whole and worked time together. Whole time decides a step down and predicted work a
 * step up, because a frame that waits for the display looks equally long however much room it has.
 */
#include "engine/render/render_scale_governor.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderScaleGovernor::Reset(float ceiling) {
    ceiling_ = std::clamp(ceiling, 0.25f, 1.f);
    floor_ = std::min(kMinScale, ceiling_);
    scale_ = ceiling_;
    frames_.clear();
    work_.clear();
    slowWindows_ = roomyWindows_ = settle_ = 0;
}

// Reorders v and needs at least one sample; of 30 it picks index 15, the upper middle.
double RenderScaleGovernor::Median(std::vector<double>& v) {
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

float RenderScaleGovernor::Update(double frameSeconds, double workSeconds) {
    frames_.push_back(frameSeconds);
    work_.push_back(workSeconds);
    if (static_cast<int>(frames_.size()) < kWindow) return scale_;
    const double frame = Median(frames_), work = Median(work_);
    frames_.clear();
    work_.clear();
    if (settle_ > 0) {
        --settle_;
        return scale_;
    }
    const bool slow = frame > kBudgetSeconds;
    // Drawing cost grows with the pixels: the next step up costs about (s + step)^2 / s^2 as much.
    const float up = std::min(ceiling_, scale_ + kStep);
    // From 0.8 to 0.9 this is 0.81 / 0.64 = 1.27, so work must be under about 10.5 ms to count as
    // roomy.
    const double grow = static_cast<double>(up * up) / static_cast<double>(scale_ * scale_);
    const bool roomy = !slow && work * grow < kBudgetSeconds * kRoom;
    // A window that is neither slow nor roomy zeroes both runs.
    slowWindows_ = slow ? slowWindows_ + 1 : 0;
    roomyWindows_ = roomy ? roomyWindows_ + 1 : 0;
    float next = scale_;
    if (slowWindows_ >= kWindowsToLower && scale_ > floor_) next = std::max(floor_, scale_ - kStep);
    else if (roomyWindows_ >= kWindowsToRaise && scale_ < ceiling_) next = up;
    if (next != scale_) {
        // Round to the step grid, so repeated steps never drift (0.9 - 0.1 - 0.1 ...).
        scale_ = std::clamp(static_cast<float>(std::lround(next * 100.f)) / 100.f, floor_, ceiling_);
        slowWindows_ = roomyWindows_ = 0;
        settle_ = 1;
        ++steps_;
    }
    return scale_;
}

}  // namespace engine
