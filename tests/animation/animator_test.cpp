// The Animator in a running world: transitions, events, override sets, layers, speed, root motion.
#include "anim_fixture.h"
#include "engine/animation/animation_system.h"

using animtest::AnimWorld;
using animtest::EventRecorder;
using animtest::Methods;
using engine::Animator;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Frames (counted from `since`) in which `method` was called.
std::vector<uint64_t> FramesOf(const std::string& method, uint64_t since) {
    // Frame 1 is the first Step after `since` was read. The subtraction is unsigned, so a call
    // recorded before `since` would come out as a huge number; tests read `since` ahead of the
    // events they check, and pass 0 where only the number of calls matters.
    std::vector<uint64_t> out;
    for (const auto& c : EventRecorder::calls())
        if (c.method == method) out.push_back(c.frame - since);
    return out;
}

// Needs the Hips/Spine bone that MakeAnimated builds. The pitch is taken as a difference from 0 so
// that a small backward tilt reads as a small negative number and not as one near 360.
float SpinePitch(Animator* a) {
    const engine::Transform* spine = a->transform().Find("Hips/Spine");
    return engine::math::DeltaAngle(0, engine::math::ToEuler(spine->localRotation()).x);
}

}  // namespace

// The clips give the spine poses that are easy to tell apart: idle swings between 0 and 10 degrees
// of pitch, attack holds 40, attack2 holds 60 and wave holds 80 of roll. A test can read from the
// spine alone which clip is playing and how far a blend has come.
class AnimatorTest : public AnimWorld {
protected:
    // The base SetUp goes first: it registers EventRecorder and empties the call list, which is
    // static and would otherwise carry calls over from the test before.
    void SetUp() override {
        AnimWorld::SetUp();
        // The loop has no key at its end, so it closes back to the first one: pitch climbs 20
        // degrees a second to 10 at 0.5 s, then falls to 0 again at 1 s. At 0.2 s it is 4 degrees,
        // a figure the additive layer test builds on.
        WriteClip("idle", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "method": "Tick"}],
            "bones": {"Hips/Spine": {"times": [0, 0.5], "rotation": [[0, 0, 0], [10, 0, 0]]}}})");
        WriteClip("attack",
                  R"({"length": 0.6, "events": [{"time": 0.2, "method": "Hit"}, {"time": "end", "method": "EndAttack"}],
            "bones": {"Hips/Spine": {"rotation": [40, 0, 0]}}})");
        WriteClip(
            "attack2",
            R"({"length": 0.8, "events": [{"time": 0.3, "method": "Note", "arg": "two"}, {"time": "end", "method": "EndAttack"}],
            "bones": {"Hips/Spine": {"rotation": [60, 0, 0]}}})");
        WriteClip(
            "fire",
            R"({"length": 1, "events": [{"time": 0.5, "method": "Hit"}, {"time": "end", "method": "EndAttack"}]})");
        WriteClip("wave", R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "method": "Note", "arg": "wave"}],
            "bones": {"Hips/Spine": {"rotation": [0, 0, 80]}}})");
        // Attack can leave in two ways: state 0 takes the any-state transition, and exitTime 1
        // lets the finished clip go back to Idle while state is still 3. Fire is entered without a
        // blend and has no exit of its own. Upper starts at weight 0, so tests that leave its
        // weight alone see only the base layer.
        WriteController("c", R"({
            "parameters": {"state": "int", "fireRate": {"type": "float", "default": 1}},
            "layers": [
              {"name": "Base", "defaultState": "Idle",
               "states": [{"name": "Idle", "clip": "idle"}, {"name": "Attack", "clip": "attack"},
                          {"name": "Fire", "clip": "fire", "speedParameter": "fireRate"}],
               "transitions": [
                 {"from": "Any", "to": "Attack", "duration": 0.2, "conditions": [{"parameter": "state", "equals": 3}]},
                 {"from": "Any", "to": "Fire", "conditions": [{"parameter": "state", "equals": 1}]},
                 {"from": "Any", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "state", "equals": 0}]},
                 {"from": "Attack", "to": "Idle", "exitTime": 1, "duration": 0.1}]},
              {"name": "Upper", "weight": 0, "mask": ["Hips/Spine"], "defaultState": "Wave",
               "states": [{"name": "Wave", "clip": "wave"}]}]})");
        // Only attack is replaced. The state is still called Attack, so tests tell the two clips
        // apart by the clip's name, its pose and its events.
        WriteOverrides("heavy", R"({"controller": "c", "clips": {"attack": "attack2"}})");
    }
};

TEST_F(AnimatorTest, AnIntTransitionReachesTheNewClipAndItsEventsAndSilencesTheOld) {
    Animator* a = MakeAnimated("c");
    world.Step(24);  // idle at 0.4 s: its Tick at 0.5 is still ahead
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_TRUE(EventRecorder::calls().empty());

    a->SetInteger("state", 3);
    // Read after the parameter is set but before the step that acts on it, so the frame that
    // enters Attack counts as 1.
    const uint64_t start = engine::Time::frameCount;
    world.Step(1);
    EXPECT_TRUE(a->IsInState("Attack"));
    EXPECT_TRUE(a->IsInTransition());
    // With the step above this makes 36 frames, which at 60 a second is exactly the attack's 0.6
    // s.
    world.Step(35);
    // Attack time is k/60 after the k-th frame: the hit at 0.2 s in frame 12, the end at 0.6 s in 36.
    EXPECT_EQ(FramesOf("Hit", start), (std::vector<uint64_t>{12}));
    EXPECT_EQ(FramesOf("EndAttack", start), (std::vector<uint64_t>{36}));
    // The idle clip went on playing under the blend, past its 0.5 s, without its event.
    EXPECT_TRUE(FramesOf("Tick", start).empty());
    // The exit transition takes the ended attack back to idle; "state" still says 3, so the
    // any-state transition starts the attack again in the frame after.
    world.Step(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    world.Step(1);
    EXPECT_TRUE(a->IsInState("Attack"));
    // The second attack starts in frame 38 and already stands at 1/60 s there, so it reaches its
    // hit at 0.2 s eleven frames later, in frame 49.
    world.Step(11);
    EXPECT_EQ(FramesOf("Hit", start), (std::vector<uint64_t>{12, 49}));
}

TEST_F(AnimatorTest, AnEventOnAFramesEndFiresOnceAndLoopsFireEveryLoop) {
    WriteClip(
        "beat",
        R"({"length": 1, "loop": true, "events": [{"time": 0, "method": "Tick"}, {"time": 0.5, "method": "Hit"}]})");
    // The layer names no default state, so playback starts in the only state it has.
    WriteController("beat", R"({"layers": [{"states": [{"name": "Beat", "clip": "beat"}]}]})");
    MakeAnimated("beat");
    const uint64_t start = engine::Time::frameCount;
    // A quarter second is exact in binary, so the sums land on 0.5 and 1.0 without rounding. Frame
    // 4 ends on the wrap at 1 s and fires the event at time 0 of the next loop, while frame 2
    // fires the one at 0.5 s and frame 3 must not repeat it.
    world.Step(10, 0.25);                                                  // frame ends fall exactly on the event times
    EXPECT_EQ(FramesOf("Tick", start), (std::vector<uint64_t>{1, 4, 8}));  // start, then each wrap
    EXPECT_EQ(FramesOf("Hit", start), (std::vector<uint64_t>{2, 6, 10}));
}

TEST_F(AnimatorTest, AFrameSpanningSeveralLoopsFiresEachLoopInOrder) {
    WriteClip(
        "beat",
        R"({"length": 0.1, "loop": true, "events": [{"time": 0.02, "method": "Tick"}, {"time": 0.07, "method": "Hit"}]})");
    WriteController("beat", R"({"layers": [{"states": [{"name": "Beat", "clip": "beat"}]}]})");
    MakeAnimated("beat");
    // The window runs from 0 to 0.25 s over a 0.1 s loop: Tick at 0.02, 0.12 and 0.22, Hit at 0.07
    // and 0.17. The third Hit, at 0.27, is left for a later frame.
    world.Step(1, 0.25);  // two and a half loops
    EXPECT_EQ(Methods(), (std::vector<std::string>{"Tick", "Hit", "Tick", "Hit", "Tick"}));
}

TEST_F(AnimatorTest, AnOverrideSetReplacesAClipAndItsEvents) {
    Animator* a = MakeAnimated("c");
    world.Step(18);
    // Compared for exact equality below, so the swap may not restart the idle or recompute its
    // time.
    const double before = a->StateTime();
    a->SetOverrideSet("heavy");
    EXPECT_EQ(a->StateTime(), before);  // a swap keeps the layers where they are
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetInteger("state", 3);
    world.Step(1);
    EXPECT_EQ(a->CurrentClip()->name, "attack2");
    // One frame has already passed in the attack, so 47 more make 48, the whole 0.8 s of attack2.
    // The 0.2 s blend is long over by then, which lets the spine show the new pose unmixed.
    world.Step(47);  // 0.8 s
    // No step follows, so the animator has not acted on this yet. The checks below still find it
    // in Attack: the pose is that of attack2, and dropping the set brings back the clip name
    // "attack" at once.
    a->SetInteger("state", 0);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"Note(two)", "EndAttack"}));
    EXPECT_NEAR(SpinePitch(a), 60, 1e-3);  // the replacement's pose, not the replaced clip's 40 degrees
    a->SetOverrideSet("");
    EXPECT_EQ(a->CurrentClip()->name, "attack");
}

TEST_F(AnimatorTest, LayerWeightZeroSilencesALayerAndWeightBlendsItsPose) {
    Animator* a = MakeAnimated("c");
    // An assert rather than an expectation, because the rest of the test addresses layer 1 by
    // index.
    ASSERT_EQ(a->layerCount(), 2);
    world.Step(60);
    EXPECT_TRUE(FramesOf("Note", 0).empty());  // the wave layer plays, silently
    // After 60 frames the 1 s idle has just wrapped, so this is its pose at time 0. The last part
    // of the test relies on stepping in whole seconds to come back to the same pose.
    const Quaternion base = a->transform().Find("Hips/Spine")->localRotation();

    a->SetLayerWeight(1, 1);
    EventRecorder::calls().clear();
    world.Step(60);
    EXPECT_EQ(FramesOf("Note", 0).size(), 2u);  // two loops of 0.5 s
    // At full weight the upper layer replaces the spine's rotation outright; nothing of the idle's
    // pitch may be left in it.
    EXPECT_NEAR(engine::math::Angle(a->transform().Find("Hips/Spine")->localRotation(), engine::math::Euler(0, 0, 80)),
                0, 1e-3);

    a->SetLayerWeight(1, 0.5f);
    world.Step(60);  // back at the same idle time as `base`: half way to the wave pose
    const Quaternion half = glm::slerp(base, engine::math::Euler(0, 0, 80), 0.5f);
    EXPECT_NEAR(engine::math::Angle(a->transform().Find("Hips/Spine")->localRotation(), half), 0, 0.05);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
}

// Each rate is converted to frames of 0.25 s and rounded up to the frame whose window holds the
// event. At rate 0.5 the hit falls in frame 4 and the end in frame 8; at rate 4 the hit comes
// after 0.125 s and the end after 0.25 s, so both belong to frame 1.
TEST_F(AnimatorTest, AFloatSpeedParameterScalesEventTimes) {
    for (float rate : {0.5f, 1.f, 2.f, 4.f}) {
        EventRecorder::calls().clear();
        Animator* a = MakeAnimated("c", "Shooter");
        a->SetInteger("state", 1);
        a->SetFloat("fireRate", rate);
        const uint64_t start = engine::Time::frameCount;
        // Ten frames cover the slowest rate, which needs eight, and leave time to show that the
        // end event does not come again although state stays at 1.
        world.Step(10, 0.25);
        // The 1 s clip lasts 1 / rate seconds: frames of 0.25 s.
        const uint64_t end = static_cast<uint64_t>(std::ceil(4 / rate));
        EXPECT_EQ(FramesOf("EndAttack", start), (std::vector<uint64_t>{end})) << "rate " << rate;
        EXPECT_EQ(FramesOf("Hit", start), (std::vector<uint64_t>{static_cast<uint64_t>(std::ceil(2 / rate))}))
            << "rate " << rate;
        // The call list is shared by the recorders of different objects, so the old shooter is
        // destroyed and given a step to go before the next rate is measured.
        engine::Destroy(&a->gameObject());
        world.Step(1);
    }
    // The animator's own speed multiplies too.
    EventRecorder::calls().clear();
    Animator* a = MakeAnimated("c", "Slow");
    // fireRate is left at its default of 1, so only this factor acts: the 1 s clip takes 2 s,
    // which is 8 frames of 0.25 s.
    a->speed = 0.5f;
    a->SetInteger("state", 1);
    const uint64_t start = engine::Time::frameCount;
    world.Step(10, 0.25);
    EXPECT_EQ(FramesOf("EndAttack", start), (std::vector<uint64_t>{8}));
}

// The walker faces +x, so its forward velocity of 1.5 must come out along x: 2 s give 3 m, from
// (2, 0, 3) to (5, 0, 3), and one frame of 0.02 s gives 0.03 m. The 1.2 s clip wraps once on the
// way, so a loop that lost its displacement would show as a shortfall.
TEST_F(AnimatorTest, RootMotionMovesTheObjectByTheCurveInItsFacing) {
    WriteClip("walk", R"({"length": 1.2, "loop": true, "root": {"velocity": [0, 0, 1.5]}})");
    WriteClip("turn", R"({"length": 1, "loop": true, "root": {"turn": 90}})");
    WriteController("walker", R"({"parameters": {"turning": "bool"}, "layers": [{"defaultState": "Walk",
        "states": [{"name": "Walk", "clip": "walk"}, {"name": "Turn", "clip": "turn"}],
        "transitions": [{"from": "Walk", "to": "Turn", "conditions": [{"parameter": "turning", "equals": true}]}]}]})");
    Animator* moving = MakeAnimated("walker", "Moving");
    moving->applyRootMotion = true;
    moving->transform().SetPosition({2, 0, 3});
    moving->transform().SetEulerAngles({0, 90, 0});  // facing +x
    Animator* still = MakeAnimated("walker", "Still");

    world.Step(100, 0.02);  // two seconds, across a loop
    EXPECT_NEAR(glm::distance(moving->transform().position(), Vector3(5, 0, 3)), 0, 1e-3);
    EXPECT_NEAR(glm::distance(moving->deltaPosition(), Vector3(0.03f, 0, 0)), 0, 1e-5);
    EXPECT_EQ(still->transform().position(), Vector3(0));  // without applyRootMotion nothing moves...
    EXPECT_NEAR(glm::distance(still->deltaPosition(), Vector3(0, 0, 0.03f)), 0, 1e-5);  // ...but the delta is there

    moving->SetBool("turning", true);
    // The yaw goes from 90 to 180. The transition has no duration, so no walking is mixed in; a
    // single leftover walk frame would add 0.03 m and fail the position check.
    world.Step(50, 0.02);  // one second of turning on the spot
    EXPECT_NEAR(engine::math::DeltaAngle(0, moving->transform().eulerAngles().y), 180, 1e-2);
    EXPECT_NEAR(glm::distance(moving->transform().position(), Vector3(5, 0, 3)), 0, 1e-3);
}

TEST_F(AnimatorTest, SwitchedOffTheAnimatorFreezesThePoseAndFiresNothing) {
    Animator* a = MakeAnimated("c");
    // A quarter second in, the idle is at 5 degrees and still rising, so a pose that went on
    // playing would differ from the stored one.
    world.Step(15);
    const Quaternion frozen = a->transform().Find("Hips/Spine")->localRotation();
    a->SetEnabled(false);
    a->SetInteger("state", 3);
    // These 60 frames would carry the idle past its Tick at 0.5 s. The parameter set while the
    // animator is off is kept, and takes effect in the first step after it is switched on again.
    world.Step(60);
    EXPECT_EQ(a->transform().Find("Hips/Spine")->localRotation(), frozen);
    EXPECT_TRUE(EventRecorder::calls().empty());
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetEnabled(true);
    world.Step(1);
    EXPECT_TRUE(a->IsInState("Attack"));
}

TEST_F(AnimatorTest, EventsCallEveryComponentWithTheMethodAndStartRoutines) {
    WriteClip("calls", R"({"length": 1, "events": [{"time": 0.1, "method": "Hit"}, {"time": 0.2, "method": "Later"},
        {"time": 0.3, "method": "Count", "arg": 7}]})");
    WriteController("calls", R"({"layers": [{"states": [{"name": "S", "clip": "calls"}]}]})");
    Animator* a = MakeAnimated("calls");
    // MakeAnimated already added one recorder. With this second one each event is expected twice,
    // both receivers served before the next event fires.
    a->gameObject().AddComponent<EventRecorder>();
    // Later begins in frame 2 and resumes in frame 3, whose end falls on Count's 0.3 s. The
    // expected order therefore needs waiting routines to resume before that frame's clip events
    // fire.
    world.Step(10, 0.1);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"Hit", "Hit", "Later.begin", "Later.begin", "Later.end", "Later.end",
                                                   "Count(7)", "Count(7)"}));
    // An event without a receiver is logged once, not every time.
    WriteClip("orphan", R"({"length": 0.1, "loop": true, "events": [{"time": 0.05, "method": "Nobody"}]})");
    WriteController("orphan", R"({"layers": [{"states": [{"name": "S", "clip": "orphan"}]}]})");
    MakeAnimated("orphan", "Lonely");
    world.ClearLog();
    // Half a second is five loops, so the event fires five times for the single warning counted
    // below. The recorder on this object does not help, as it describes no method of that name.
    world.Step(30);
    int warnings = 0;
    for (const auto& l : world.logLines()) warnings += l.find("Nobody") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, AnInterruptedBlendContinuesFromThePoseOnScreen) {
    Animator* a = MakeAnimated("c");
    world.Step(30);  // idle holds 10 degrees at 0.5 s
    a->SetInteger("state", 3);
    // Six frames are 0.1 s of the 0.2 s blend. The idle has meanwhile dropped to about 8 degrees,
    // so the middle lies near 24; the wide bounds only ask that the pose is clearly between the
    // two clips.
    world.Step(6);  // half way from idle to the attack's 40 degrees
    const float mid = SpinePitch(a);
    EXPECT_GT(mid, 12);
    EXPECT_LT(mid, 38);
    a->SetInteger("state", 0);  // back to idle before the blend ended
    world.Step(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    // One frame is a twelfth of the new 0.2 s blend, about 2 degrees of the way from 24 to the
    // idle near 0. A tolerance of 3 admits that step but not a snap to either clip's pose.
    EXPECT_NEAR(SpinePitch(a), mid, 3);  // no jump
    world.Step(20);
    EXPECT_FALSE(a->IsInTransition());
}

TEST_F(AnimatorTest, ConditionsOfEveryKind) {
    // The conditions of one transition must hold together, and of several that hold the first
    // listed wins. With n at 2 and the trigger set, both T and Eq qualify, and T is taken because
    // it stands first. B and NotB also ask for n to be 1, or the default false of b would pull the
    // other cases into NotB.
    WriteController("conds", R"({
        "parameters": {"n": "int", "f": "float", "b": "bool", "t": "trigger"},
        "layers": [{"defaultState": "Idle",
          "states": [{"name": "Idle"}, {"name": "Eq"}, {"name": "Ne"}, {"name": "Gt"}, {"name": "Lt"},
                     {"name": "FGt"}, {"name": "FLt"}, {"name": "B"}, {"name": "NotB"}, {"name": "T"}],
          "transitions": [
            {"from": "Idle", "to": "T", "conditions": [{"parameter": "t"}]},
            {"from": "Idle", "to": "Eq", "conditions": [{"parameter": "n", "equals": 2}]},
            {"from": "Idle", "to": "Ne", "conditions": [{"parameter": "n", "notEquals": 0}, {"parameter": "n", "less": 10}, {"parameter": "n", "greater": 5}]},
            {"from": "Idle", "to": "Gt", "conditions": [{"parameter": "n", "greater": 10}]},
            {"from": "Idle", "to": "Lt", "conditions": [{"parameter": "n", "less": 0}]},
            {"from": "Idle", "to": "FGt", "conditions": [{"parameter": "f", "greater": 0.5}]},
            {"from": "Idle", "to": "FLt", "conditions": [{"parameter": "f", "less": -0.5}]},
            {"from": "Idle", "to": "B", "conditions": [{"parameter": "b"}, {"parameter": "n", "equals": 1}]},
            {"from": "Idle", "to": "NotB", "conditions": [{"parameter": "b", "notEquals": true}, {"parameter": "n", "equals": 1}]}]}]})");
    struct Case {
        int n;
        float f;
        bool b, t;
        const char* state;
    };
    // The cases include limits and near misses: f at exactly 0.5 stays in Idle because "greater"
    // is strict, and n at 4 passes two of the three conditions for Ne but not "greater than 5".
    const Case cases[] = {
        {0, 0, false, false, "Idle"},   {2, 0, false, false, "Eq"},      {7, 0, false, false, "Ne"},
        {4, 0, false, false, "Idle"},   {11, 0, false, false, "Gt"},     {-1, 0, false, false, "Lt"},
        {0, 0.6f, false, false, "FGt"}, {0, 0.5f, false, false, "Idle"}, {0, -0.7f, false, false, "FLt"},
        {1, 0, true, false, "B"},       {1, 0, false, false, "NotB"},    {2, 0, false, true, "T"},
    };
    for (const Case& c : cases) {
        Animator* a = MakeAnimated("conds", "Cond");
        a->SetInteger("n", c.n);
        a->SetFloat("f", c.f);
        a->SetBool("b", c.b);
        if (c.t) a->SetTrigger("t");
        world.Step(1);
        EXPECT_EQ(a->CurrentStateName(), c.state) << "n " << c.n << " f " << c.f << " b " << c.b << " t " << c.t;
        if (c.t) {
            EXPECT_FALSE(a->GetBool("t"));  // used up by the transition
        }
        engine::Destroy(&a->gameObject());
    }
    world.Step(1);
    // A wrong name or type is logged once and changes nothing.
    Animator* a = MakeAnimated("conds", "Wrong");
    // Cleared after the animator is made, so that only the three calls below can add lines: the
    // repeated mistake on f gives one line and the unknown name gives the other.
    world.ClearLog();
    a->SetInteger("f", 3);
    a->SetInteger("f", 3);
    a->SetFloat("missing", 1);
    EXPECT_EQ(a->GetFloat("f"), 0.f);
    EXPECT_EQ(world.logLines().size(), 2u);
}

TEST_F(AnimatorTest, BonesTheControllerNeverKeysAreLeftAlone) {
    Animator* a = MakeAnimated("c");
    engine::Transform* hips = a->transform().Find("Hips");
    // Set to values other than the ones MakeAnimated gave, so an animator that wrote the starting
    // pose back each frame would be caught as well as one that reset the bone to zero.
    hips->SetLocalPosition({0, 2, 0});
    hips->SetLocalRotation(engine::math::Euler(0, 30, 0));
    world.Step(30);
    EXPECT_EQ(hips->localPosition(), Vector3(0, 2, 0));
    EXPECT_NEAR(engine::math::Angle(hips->localRotation(), engine::math::Euler(0, 30, 0)), 0, 1e-4);
    EXPECT_EQ(engine::AnimationSystem::Of(world.engine())->animatorCount(), 1u);
    engine::Destroy(&a->gameObject());
    world.Step(1);
    EXPECT_EQ(engine::AnimationSystem::Of(world.engine())->animatorCount(), 0u);
}

TEST_F(AnimatorTest, AnAdditiveLayerAddsItsClipsChangeOnTopOfTheLayersBelow) {
    // The clip starts at 5 degrees of pitch rather than 0. An additive layer applies the change
    // from the clip's first key, so the 5 must cancel out and only the roll, 30 degrees at the
    // end, may reach the spine.
    WriteClip("tilt",
              R"({"length": 1, "bones": {"Hips/Spine": {"times": [0, 1], "rotation": [[5, 0, 0], [5, 0, 30]]}}})");
    WriteController("add", R"({"layers": [
        {"name": "Base", "states": [{"name": "Idle", "clip": "idle"}]},
        {"name": "Jolt", "blending": "additive", "states": [{"name": "Tilt", "clip": "tilt"}]}]})");
    Animator* a = MakeAnimated("add");
    world.Step(60, 0.02);  // 1.2 s: the tilt is held at its end, the idle is at 0.2 s (4 degrees of pitch)
    const Quaternion spine = a->transform().Find("Hips/Spine")->localRotation();
    EXPECT_NEAR(engine::math::Angle(spine, engine::math::Euler(4, 0, 30)), 0, 0.05);
    // Half the weight adds half the change: 15 degrees of roll, while the base layer's pitch keeps
    // its full value.
    a->SetLayerWeight(1, 0.5f);
    world.Step(5, 0.02);  // idle at 0.3 s: 6 degrees
    EXPECT_NEAR(engine::math::Angle(a->transform().Find("Hips/Spine")->localRotation(), engine::math::Euler(6, 0, 15)),
                0, 0.05);
}
