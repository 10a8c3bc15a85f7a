// The frame-time governor: lowers the render scale in steps while frames stay slow, never below
// 0.6 or above the quality's own scale, raises it when the work leaves room, and lets single
// hitches pass.
#include <gtest/gtest.h>

#include "engine/render/render_scale_governor.h"

namespace {
using engine::RenderScaleGovernor;

constexpr double kFast = 1.0 / 60;  // a frame on time (vsync-bound)

// Feeds `frames` frames of the given length and work; returns the scale afterwards.
float Feed(RenderScaleGovernor& g, int frames, double frame, double work) {
    for (int i = 0; i < frames; ++i) g.Update(frame, work);
    return g.scale();
}

TEST(RenderScaleGovernor, StepsDownWhileSlowToNoLessThanPointSix) {
    RenderScaleGovernor g(1.0f);
    float last = g.scale();
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        const float s = Feed(g, RenderScaleGovernor::kWindow, 0.030, 0.028);
        if (s != last) seen.push_back(s);
        last = s;
    }
    const std::vector<float> expected{0.9f, 0.8f, 0.7f, 0.6f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]);
    EXPECT_FLOAT_EQ(g.scale(), RenderScaleGovernor::kMinScale);
}

TEST(RenderScaleGovernor, HoldsOnTimeFramesAndIgnoresAHitch) {
    RenderScaleGovernor g(1.0f);
    // On time, but with no room for more: stays.
    EXPECT_FLOAT_EQ(Feed(g, 600, kFast, 0.015), 1.0f);
    // A few long frames inside a window do not move the median.
    for (int i = 0; i < 20; ++i) {
        g.Update(i % 10 == 0 ? 0.2 : kFast, 0.01);
    }
    EXPECT_FLOAT_EQ(Feed(g, 200, kFast, 0.01), 1.0f);
    // One slow window alone is not "staying" slow.
    Feed(g, RenderScaleGovernor::kWindow, 0.030, 0.028);
    EXPECT_FLOAT_EQ(Feed(g, RenderScaleGovernor::kWindow * 4, kFast, 0.015), 1.0f);
}

TEST(RenderScaleGovernor, ClimbsBackWhenTheWorkLeavesRoomButNotAboveTheQualitysScale) {
    RenderScaleGovernor g(0.9f);  // medium quality draws at 0.9
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
    Feed(g, RenderScaleGovernor::kWindow * 40, 0.030, 0.028);
    ASSERT_FLOAT_EQ(g.scale(), 0.6f);
    // Light work: up step by step, to 0.9 and no further.
    Feed(g, RenderScaleGovernor::kWindow * 60, kFast, 0.004);
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
    // Work that the next step would push over the budget keeps the scale where it is.
    RenderScaleGovernor h(1.0f);
    Feed(h, RenderScaleGovernor::kWindow * 40, 0.030, 0.028);
    ASSERT_FLOAT_EQ(h.scale(), 0.6f);
    Feed(h, RenderScaleGovernor::kWindow * 60, kFast, 0.0125);  // 12.5 ms at 0.6 is 17 ms at 0.7
    EXPECT_FLOAT_EQ(h.scale(), 0.6f);
}

TEST(RenderScaleGovernor, ALowQualityScaleBelowTheFloorIsKept) {
    RenderScaleGovernor g(0.5f);
    EXPECT_FLOAT_EQ(Feed(g, RenderScaleGovernor::kWindow * 20, 0.030, 0.028), 0.5f);
    RenderScaleGovernor q0(0.75f);  // low quality: 0.75, then 0.65, then 0.6
    EXPECT_FLOAT_EQ(Feed(q0, RenderScaleGovernor::kWindow * 40, 0.030, 0.028), 0.6f);
}

}  // namespace
