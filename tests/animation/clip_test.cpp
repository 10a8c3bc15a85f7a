// Clips on their own: event windows, sampling, authoring helpers, root curves.
#include <nlohmann/json.hpp>

#include "anim_fixture.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_reader.h"

using engine::AnimationClip;
using engine::Quaternion;
using engine::Vector3;

namespace {

std::shared_ptr<AnimationClip> Parse(const std::string& text, engine::ReadContext& ctx) {
    engine::Json j;
    std::string error;
    EXPECT_TRUE(engine::json::Parse(text, j, error)) << error;
    return engine::ReadAnimationClip(j, "test", ctx);
}

std::shared_ptr<AnimationClip> Parse(const std::string& text) {
    engine::ReadContext ctx("clips/test.json");
    auto clip = Parse(text, ctx);
    for (auto& e : ctx.errors()) ADD_FAILURE() << e;
    return clip;
}

std::vector<float> Crossed(const AnimationClip& c, double from, double to, bool started) {
    std::vector<float> out;
    c.ForEachEventCrossed(from, to, started, [&](const engine::ClipEvent& e) { out.push_back(e.time); });
    return out;
}

float AngleBetween(const Quaternion& a, const Quaternion& b) { return engine::math::Angle(a, b); }

}  // namespace

TEST(ClipEvents, EachEventFiresInTheFrameWhoseWindowHoldsIt) {
    auto oneShot = Parse(R"({"length": 1, "events": [
        {"time": 0, "method": "A"}, {"time": 0.25, "method": "B"}, {"time": 0.5, "method": "C"}, {"time": "end", "method": "D"}]})");
    auto looping = Parse(
        R"({"length": 0.5, "loop": true, "events": [{"time": 0.1, "method": "A"}, {"time": 0.5, "method": "B"}]})");
    ASSERT_TRUE(oneShot && looping);
    struct Case {
        const AnimationClip* clip;
        double from, to;
        bool started;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {oneShot.get(), 0, 0.25, true, {0, 0.25}},  // the start fires time 0; the frame's end is inside
        {oneShot.get(), 0.25, 0.5, false, {0.5}},   // an event on the previous frame's end is not repeated
        {oneShot.get(), 0.5, 0.75, false, {}},
        {oneShot.get(), 0.75, 1.0, false, {1.0}},       // the end event when the clip ends
        {oneShot.get(), 1.0, 1.0, false, {}},           // held at the end: never again
        {oneShot.get(), 0.75, 3.0, false, {1.0}},       // a one-shot clip does not run past its end
        {oneShot.get(), 0.2499999, 0.5, false, {0.5}},  // a hair before a key time counts as on it
        {looping.get(), 0, 0.5, true, {0.1, 0.5}},
        {looping.get(), 0.5, 1.0, false, {0.1, 0.5}},                       // every loop
        {looping.get(), 0.4, 1.65, false, {0.5, 0.1, 0.5, 0.1, 0.5, 0.1}},  // a frame spanning loops, in order
        {looping.get(), 0.05, 0.05, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crossed(*c.clip, c.from, c.to, c.started), c.expected) << "from " << c.from << " to " << c.to;
}

TEST(ClipEvents, ConsecutiveFramesFireEveryEventExactlyOncePerLoop) {
    auto clip = Parse(R"({"length": 0.7, "loop": true, "events": [
        {"time": 0, "method": "A"}, {"time": 0.35, "method": "B"}, {"time": 0.7, "method": "C"}]})");
    ASSERT_TRUE(clip);
    for (double dt : {1.0 / 60, 1.0 / 30, 0.05, 0.35, 0.1234}) {
        int a = 0, b = 0, c = 0;
        double t = 0;
        bool started = true;
        // 10 loops in steps of dt, accumulated as the animator does.
        while (t < 7.0 - 1e-9) {
            const double next = t + dt;
            clip->ForEachEventCrossed(t, next, started, [&](const engine::ClipEvent& e) {
                (e.method == "A" ? a : e.method == "B" ? b : c)++;
            });
            started = false;
            t = next;
        }
        EXPECT_EQ(a, 11) << "dt " << dt;  // the start and each of the 10 wraps
        EXPECT_EQ(b, 10) << "dt " << dt;
        EXPECT_EQ(c, 10) << "dt " << dt;
    }
}

TEST(ClipSampling, RotationsAreSphericalAndPositionsLinearBetweenKeys) {
    auto clip = Parse(R"({"length": 2, "bones": {
        "Arm": {"times": [0, 2], "rotation": [[0, 0, 0], [0, 90, 0]], "position": [[0, 0, 0], [2, 0, 4]]}}})");
    ASSERT_TRUE(clip);
    const engine::BoneCurve& arm = clip->bones.at(0);
    EXPECT_NEAR(AngleBetween(arm.SampleRotation(1), engine::math::Euler(0, 45, 0)), 0, 1e-3);
    EXPECT_NEAR(AngleBetween(arm.SampleRotation(0.5f), engine::math::Euler(0, 22.5f, 0)), 0, 1e-3);
    EXPECT_NEAR(glm::distance(arm.SamplePosition(0.5f), Vector3(0.5f, 0, 1)), 0, 1e-5);
    EXPECT_NEAR(AngleBetween(arm.SampleRotation(5), engine::math::Euler(0, 90, 0)), 0, 1e-3);  // held after
}

TEST(ClipAuthoring, CyclesCloseMirrorsReflectAndPhasesShift) {
    auto clip = Parse(R"({"length": 1, "loop": true, "bones": {
        "Hips/LeftUpperLeg": {"times": [0, 0.5], "rotation": [[-30, 10, 5], [30, 10, 5]], "position": [[0.1, 0, 0], [0.1, 0.2, 0]]},
        "Hips/RightUpperLeg": {"mirror": "Hips/LeftUpperLeg", "phase": 0.5},
        "Hips/Spine": {"rotation": [12, 0, 0]},
        "Hips/Head": {"times": [0.2, 0.6], "rotation": [[0, 0, 0], [10, 0, 0]], "cycle": false}}})");
    ASSERT_TRUE(clip);
    const auto& left = clip->bones[static_cast<size_t>(clip->FindBone("Hips/LeftUpperLeg"))];
    const auto& right = clip->bones[static_cast<size_t>(clip->FindBone("Hips/RightUpperLeg"))];
    // Closed: the loop's end returns to the first key.
    EXPECT_EQ(left.rotationTimes, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_NEAR(AngleBetween(left.SampleRotation(1), left.SampleRotation(0)), 0, 1e-3);
    // The right leg is the left one reflected (yaw and roll flip, x flips) and half a cycle on.
    for (float t : {0.f, 0.1f, 0.3f, 0.5f, 0.8f}) {
        const float u = std::fmod(t + 0.5f, 1.f);
        Quaternion l = left.SampleRotation(u);
        Vector3 e = engine::math::ToEuler(l);
        Quaternion mirrored = engine::math::Euler(e.x, -e.y, -e.z);
        EXPECT_NEAR(AngleBetween(right.SampleRotation(t), mirrored), 0, 0.05) << "t " << t;
        const Vector3 lp = left.SamplePosition(u);
        EXPECT_NEAR(glm::distance(right.SamplePosition(t), Vector3(-lp.x, lp.y, lp.z)), 0, 1e-4) << "t " << t;
    }
    // A held pose is one key; a curve that is not a cycle keeps its keys.
    EXPECT_EQ(clip->bones[static_cast<size_t>(clip->FindBone("Hips/Spine"))].rotations.size(), 1u);
    EXPECT_EQ(clip->bones[static_cast<size_t>(clip->FindBone("Hips/Head"))].rotationTimes,
              (std::vector<float>{0.2f, 0.6f}));
}

TEST(ClipRootMotion, LoopsAddTheirDisplacementAndTurnsBendThePath) {
    auto walk = Parse(R"({"length": 1.2, "loop": true, "root": {"velocity": [0, 0, 0.75]}})");
    ASSERT_TRUE(walk);
    Vector3 p;
    float yaw;
    walk->RootDelta(0.3, 3.9, p, yaw);  // three loops' worth, across wraps
    EXPECT_NEAR(glm::distance(p, Vector3(0, 0, 2.7f)), 0, 1e-4);
    EXPECT_EQ(yaw, 0);
    // A quarter turn while walking 1 m: the displacement bends to the right.
    auto turn = Parse(
        R"({"length": 1, "root": {"times": [0, 0.5, 1], "position": [[0, 0, 0], [0, 0, 1], [1, 0, 1]], "yaw": [0, 90, 90]}})");
    ASSERT_TRUE(turn);
    turn->RootDelta(0, 1, p, yaw);
    EXPECT_NEAR(glm::distance(p, Vector3(1, 0, 1)), 0, 1e-4);
    EXPECT_NEAR(yaw, 90, 1e-4);
    // Seen from halfway, facing +x, the last half metre is straight ahead.
    turn->RootDelta(0.5, 1, p, yaw);
    EXPECT_NEAR(glm::distance(p, Vector3(0, 0, 1)), 0, 1e-4);
}

TEST(ClipFiles, ErrorsNameTheJsonPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"loop": true})", "clips/test.json: /length: a clip needs a \"length\""},
        {R"({"length": 0})", "/length: a clip's length must be above 0"},
        {R"({"length": 1, "events": [{"time": 1.5, "method": "EndAttack"}]})",
         "/events/0/time: event time 1.5 is outside the clip"},
        {R"({"length": 1, "events": [{"time": -0.1, "method": "EndAttack"}]})",
         "/events/0/time: event time -0.1 is outside"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0/method: an event needs a \"method\""},
        {R"({"length": 1, "bones": {"Hips": {"times": [0, 2], "rotation": [[0, 0, 0], [1, 0, 0]]}}})",
         "/bones/Hips/times/1: key time 2 is outside"},
        {R"({"length": 1, "bones": {"Hips": {"times": [0.5, 0.2], "rotation": [[0, 0, 0], [1, 0, 0]]}}})",
         "/bones/Hips/times/1: key times must increase"},
        {R"({"length": 1, "bones": {"Hips": {"times": [0, 0.5], "rotation": [[0, 0, 0]]}}})",
         "/bones/Hips/rotation: expected 2 values"},
        {R"({"length": 1, "bones": {"Hips/R": {"mirror": "Hips/L"}}})",
         "/bones/Hips~1R: mirror of 'Hips/L', which is no bone"},
        {R"({"length": 1, "bones": {"Hips": {"rotation": [0, 0, 0], "phase": 0.5}}})",
         "/bones/Hips/phase: phase shifts a cycle"},
        {R"({"length": 1, "loop": true, "bones": {"Hips": {"times": [0.2, 0.5], "rotation": [[0, 0, 0], [1, 0, 0]]}}})",
         "/bones/Hips/times: a cycle starts with a key at 0"},
        {R"({"length": 1, "speed": 2})", "/speed: unknown key 'speed' of a clip"},
        {R"({"length": 1, "root": {"velocity": [0, 0, 1], "times": [0]}})", "/root: root motion is either steady"},
    };
    for (const Case& c : cases) {
        engine::ReadContext ctx("clips/test.json");
        auto clip = Parse(c.json, ctx);
        EXPECT_EQ(clip, nullptr) << c.json;
        ASSERT_FALSE(ctx.errors().empty()) << c.json;
        EXPECT_NE(ctx.errors().front().find(c.expected), std::string::npos)
            << "got: " << ctx.errors().front() << "\nwanted: " << c.expected;
    }
    // Bones are not checked against any rig: any path is fine.
    engine::ReadContext ok("clips/test.json");
    EXPECT_TRUE(Parse(R"({"length": 1, "bones": {"Tail/Tip": {"rotation": [0, 0, 0]}}})", ok));
    EXPECT_TRUE(ok.ok());
}
