/*
 * Steps an engine by hand and checks which lifecycle calls its components get and in what order.
 * Probe components append entries such as "a.Start" to the log behind Events(), and most tests
 * compare that log with an exact list. The usual path is to build objects by code, scene or
 * template, clear the log, change something, call world.Step and read the log. The clearing has to
 * come after the set-up, or its Awake and OnEnable entries would spoil the comparison. The last
 * tests look at tag search and transform maths instead of the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "support/probe.h"
#include "support/world.h"

using engine::GameObject;
using engine::Ref;
using test::Events;
using test::Probe;

namespace {
// Copies the log without the entries that contain the given text anywhere, keeping the order of
// the rest. Passing "FixedUpdate" drops "p.FixedUpdate" and keeps "p.Update", but passing "Update"
// would drop FixedUpdate and LateUpdate entries as well.
std::vector<std::string> Strip(const std::vector<std::string>& in, const std::string& call) {
    std::vector<std::string> out;
    for (auto& e : in)
        if (e.find(call) == std::string::npos) out.push_back(e);
    return out;
}
}  // namespace

class Lifecycle : public ::testing::Test {
protected:
    // The log is shared by the tests, while googletest builds a new fixture, and so a new world,
    // for each one. Without the clearing, entries of an earlier test would lead the next
    // comparison.
    void SetUp() override { Events().clear(); }
    test::World world;
};

// Objects wake depth first: a parent, then its children, then the next root. Each component gets
// Awake and OnEnable as a pair before the next component wakes, also when two sit on one object,
// as b and b2 do.
TEST_F(Lifecycle, SceneLoadAwakesInFileOrderThenStartsBeforeFirstUpdate) {
    world.WriteScene("S", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}],
         "children": [{"name": "A1", "components": [{"type": "Probe", "label": "a1"}]}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}, {"type": "Probe", "label": "b2"}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("S"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable", "b.Awake",
                                                  "b.OnEnable", "b2.Awake", "b2.OnEnable"}));
    Events().clear();
    // The search finds the probe on A first, so the flag is set on a and a1 alone. The probes b
    // and b2 still log their Start, which does not depend on recordFrames, but no per-frame calls.
    for (auto* p : world.engine().FindObjectOfType<Probe>()->gameObject().GetComponentsInChildren<Probe>())
        p->recordFrames = true;
    world.Step();
    // a and a1 record frames; Start comes before Update and after the (no-op) fixed step.
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Start", "a1.Start", "b.Start", "b2.Start", "a.Update", "a1.Update",
                                                  "a.LateUpdate", "a1.LateUpdate"}));
}

TEST_F(Lifecycle, FrameOrderRunsFixedStepsBeforeStartAndUpdate) {
    GameObject* go = world.engine().CreateObject("p");
    auto* p = go->AddComponent<Probe>();
    p->label = "p";
    p->recordFrames = true;
    Events().clear();
    world.Step(1, 0.02);  // exactly one fixed step
    // Not started yet during the first fixed step: FixedUpdate waits for Start.
    EXPECT_EQ(Events(), (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    Events().clear();
    // The frame before used up its 0.02 s exactly, so 0.045 s gives two steps of 0.02 s and leaves
    // 0.005 s over. Start is missing from the list because it ran in the first frame.
    world.Step(1, 0.045);  // two fixed steps (0.045 + no carry)
    EXPECT_EQ(Events(), (std::vector<std::string>{"p.FixedUpdate", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, InstantiateAwakesNowAndStartsNextFrame) {
    world.WriteTemplate("thing", R"({"name": "Thing", "components": [{"type": "Probe", "label": "t"}],
                                     "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "k"}]}]})");
    // The object takes its name from the "name" field of the template, not from the template's own
    // name "thing". The position given here becomes the world position of the root.
    GameObject* obj = engine::Instantiate("thing", {1, 2, 3}, engine::math::Identity());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name, "Thing");
    EXPECT_EQ(obj->transform().position(), engine::Vector3(1, 2, 3));
    // No frame has run yet, so these entries come from within Instantiate itself, parent before
    // child.
    EXPECT_EQ(Events(), (std::vector<std::string>{"t.Awake", "t.OnEnable", "k.Awake", "k.OnEnable"}));
    world.Step();
    // recordFrames was not set on these probes, so no Update entry follows and the child's Start
    // is the last thing logged.
    EXPECT_EQ(Events().back(), "k.Start");
}

// Components with their own per-frame calls among ones without any, over frames in which the
// ones without drop out of the passes: every call still comes in creation order, newcomers and
// components switched off and on again included.
TEST_F(Lifecycle, PerFrameCallsKeepCreationOrderAmongComponentsWithoutThem) {
    // Overrides no per-frame call. It stands between the other components so that leaving it out
    // of a pass could disturb the order of its neighbours.
    struct Quiet : engine::Component {};
    struct OnlyUpdate : engine::Component {
        std::string label;
        void Update() override { Events().push_back(label + ".Update"); }
    };
    struct OnlyLate : engine::Component {
        std::string label;
        void LateUpdate() override { Events().push_back(label + ".LateUpdate"); }
    };
    struct OnlyFixed : engine::Component {
        std::string label;
        void FixedUpdate() override { Events().push_back(label + ".FixedUpdate"); }
    };
    // Adds two components to its own object in the middle of an Update pass, so the set of
    // components grows while the engine is walking it.
    struct Spawner : engine::Component {
        bool armed = false;
        void Update() override {
            Events().push_back("s.Update");
            if (!armed) return;
            // Disarmed before anything is added, so the spawning happens in one frame and not
            // again in the next.
            armed = false;
            gameObject().AddComponent<Quiet>();
            gameObject().AddComponent<OnlyUpdate>()->label = "new";
        }
    };
    GameObject* go = world.engine().CreateObject("o");
    go->AddComponent<Quiet>();
    go->AddComponent<OnlyUpdate>()->label = "u1";
    go->AddComponent<OnlyFixed>()->label = "f1";
    go->AddComponent<Quiet>();
    auto* late = go->AddComponent<OnlyLate>();
    late->label = "l1";
    auto* spawner = go->AddComponent<Spawner>();
    go->AddComponent<OnlyUpdate>()->label = "u2";
    go->AddComponent<Quiet>();
    go->AddComponent<OnlyFixed>()->label = "f2";
    // Grouped by pass first: all fixed steps, then all updates, then late updates. Within a pass
    // the creation order decides, so f1 comes before f2 although other components were added
    // between them.
    const std::vector<std::string> frame{"f1.FixedUpdate", "f2.FixedUpdate", "u1.Update",
                                         "s.Update",       "u2.Update",      "l1.LateUpdate"};
    world.Step(1, 0.02);  // Start: no fixed step for the unstarted
    // Several equal frames in a row, since the order has to hold both before and after the
    // components without calls have dropped out of a pass.
    for (int i = 0; i < 3; ++i) {
        Events().clear();
        world.Step(1, 0.02);
        EXPECT_EQ(Events(), frame) << i;
    }
    // Two changes fall into one frame: a component is added during Update and another is switched
    // off before the frame begins.
    spawner->armed = true;
    late->SetEnabled(false);
    Events().clear();
    world.Step(1, 0.02);
    // There is no "new.Update" here: a component added during the Update pass is not updated in
    // that same pass. The late update of l1 is gone because it is switched off.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"f1.FixedUpdate", "f2.FixedUpdate", "u1.Update", "s.Update", "u2.Update"}));
    // Once switched on, l1 is back in its pass, and the newcomer updates after u2 because it was
    // created later. The first round is also the newcomer's first full frame.
    late->SetEnabled(true);
    for (int i = 0; i < 2; ++i) {
        Events().clear();
        world.Step(1, 0.02);
        EXPECT_EQ(Events(), (std::vector<std::string>{"f1.FixedUpdate", "f2.FixedUpdate", "u1.Update", "s.Update",
                                                      "u2.Update", "new.Update", "l1.LateUpdate"}))
            << i;
    }
}

// Components that cannot start for frames on end (inactive object, switched off) start as soon as
// they can: a component later in creation order within the same pass that made it possible, an
// earlier one in the next frame, as do ones switched on or moved under an active parent.
TEST_F(Lifecycle, ComponentsThatCouldNotStartStartOnceTheyCan) {
    // Activates its targets from inside the Start pass. Where a target stands relative to this
    // component in creation order decides whether the running pass can still reach it.
    struct Activator : engine::Component {
        std::vector<GameObject*> targets;
        void Start() override {
            Events().push_back("activator.Start");
            for (GameObject* t : targets) t->SetActive(true);
        }
    };
    // Creates an object with one probe, both carrying the same name, so log entries can be read as
    // object names. Without a parent the object becomes a root.
    auto probe = [&](const char* label, engine::Transform* parent = nullptr) {
        GameObject* o = world.engine().CreateObject(label, parent);
        o->AddComponent<Probe>()->label = label;
        return o;
    };
    // The order of creation from here on matters: early comes before the activator and late comes
    // after it.
    GameObject* early = probe("early");
    GameObject* switcher = world.engine().CreateObject("switcher");
    auto* activator = switcher->AddComponent<Activator>();
    GameObject* late = probe("late");
    GameObject* off = probe("off");
    GameObject* hidden = world.engine().CreateObject("hidden");
    GameObject* moved = probe("moved", &hidden->transform());
    // The probes were added while their objects were active, so Awake has already run and later
    // activation logs OnEnable alone. Object moved is not in the list: it is inactive because its
    // parent hidden is.
    for (GameObject* o : {early, switcher, late, hidden}) o->SetActive(false);
    activator->targets = {early, late};
    auto* offProbe = off->GetComponent<Probe>();
    offProbe->SetEnabled(false);
    // Lets several frames pass in which none of the waiting components can start, so the engine
    // cannot rely on starting them in the frame after their creation.
    world.Step(3);
    Events().clear();

    switcher->SetActive(true);
    world.Step();
    // SetActive calls OnEnable at once, hence early and late in target order right after the
    // activator's own entry. The pass then goes on forward and reaches late, while early lies
    // behind it.
    EXPECT_EQ(Events(), (std::vector<std::string>{"activator.Start", "early.OnEnable", "late.OnEnable", "late.Start"}));
    Events().clear();
    world.Step();
    // The next pass begins at the front again and picks up early.
    EXPECT_EQ(Events(), (std::vector<std::string>{"early.Start"}));

    // One way to make a waiting component able to start: the change made between two frames, and
    // the entries that the change and the following frame must log together.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> then;
    };
    // The cases share one world and run in this order. The second needs early to be active, which
    // the activator saw to above.
    const Case cases[] = {
        {"switched on", [&] { offProbe->SetEnabled(true); }, {"off.OnEnable", "off.Start"}},
        {"moved under an active parent",
         [&] { moved->transform().SetParent(&early->transform()); },
         {"moved.OnEnable", "moved.Start"}},
    };
    for (const Case& k : cases) {
        // Frames run before the clearing, so anything still due from the previous case is logged
        // and thrown away.
        world.Step(2);
        Events().clear();
        k.change();
        world.Step();
        EXPECT_EQ(Events(), k.then) << k.what;
    }
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsReadNullAfterwards) {
    // The child has no probe. It is there to show that marking reaches down the hierarchy and that
    // references to children are emptied too.
    GameObject* go = world.engine().CreateObject("victim");
    GameObject* kid = world.engine().CreateObject("kid", &go->transform());
    auto* p = go->AddComponent<Probe>();
    p->label = "v";
    // With frame calls recorded, the missing Update and LateUpdate entries at the end prove that
    // the calls were withheld, not just unlogged.
    p->recordFrames = true;
    Ref<GameObject> ref(go), kidRef(kid);
    Ref<Probe> probeRef(p);
    world.Step();
    Events().clear();
    engine::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_TRUE(go->markedForDestroy());
    EXPECT_TRUE(kid->markedForDestroy());
    // A marked object is hidden from searches at once, even while references to it still hold.
    EXPECT_EQ(world.engine().Find("victim"), nullptr);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(probeRef);
    // No Update or LateUpdate after marking: only the goodbye calls.
    EXPECT_EQ(Events(), (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
    GameObject* go = world.engine().CreateObject("body");
    Ref<GameObject> ref(go);
    // With frames of 1/60 s, 29 steps make about 0.483 s, short of the delay, and the 30th reaches
    // 0.5 s. The object goes at the end of that same frame.
    engine::Destroy(go, 0.5f);
    world.Step(29);
    EXPECT_TRUE(ref);
    world.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyedWhileBeingUpdatedStillFinishesTheWalk) {
    // A component that destroys another object mid-walk: the walk goes on, no call reaches the victim.
    struct Killer : engine::Component {
        GameObject* victim = nullptr;
        bool armed = false;
        void Update() override {
            if (armed) engine::Destroy(victim);
        }
    };
    // Object a and its killer are created before b and its probe, so the killer's Update comes
    // first and the victim's own Update would still be due in the same pass.
    GameObject* a = world.engine().CreateObject("a");
    GameObject* b = world.engine().CreateObject("b");
    auto* killer = a->AddComponent<Killer>();
    killer->victim = b;
    auto* p = b->AddComponent<Probe>();
    p->label = "b";
    // The killer is not armed yet, so the probe gets its Start and this frame destroys nothing.
    world.Step();  // Start
    p->recordFrames = true;
    killer->armed = true;
    Events().clear();
    world.Step();
    // Two frames of 1/60 s add up to about 0.033 s, enough for a 0.02 s fixed step. It runs before
    // the Update that destroys b, so its entry is legitimate and is taken out before comparing.
    EXPECT_EQ(Strip(Events(), "FixedUpdate"), (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
}

// An object loaded as inactive does not even get Awake, and neither does a child below it whose
// own flag is active.
TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivation) {
    world.WriteScene("S", R"({"objects": [
        {"name": "Panel", "active": false, "components": [{"type": "Probe", "label": "panel"}],
         "children": [{"name": "Button", "components": [{"type": "Probe", "label": "button"}]}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("S"));
    EXPECT_TRUE(Events().empty());
    // Takes the panel from the list of roots, which holds inactive objects too. The name check
    // guards the index, so a scene that is not active gives null and stops the test at the next
    // line.
    GameObject* panel = engine::SceneManager::Of(world.engine()).activeName() == "S"
                            ? world.engine().RootsInSearchOrder()[0]
                            : nullptr;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(world.engine().FindObjectOfType<Probe>(), nullptr);  // inactive objects are not found
    // No frame is needed: Awake and OnEnable run inside SetActive, parent before child.
    panel->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"panel.Awake", "panel.OnEnable", "button.Awake", "button.OnEnable"}));
    Events().clear();
    // Awake belongs to the first activation alone. Switching off and on again gives OnDisable for
    // both objects and then OnEnable for both.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"panel.OnDisable", "button.OnDisable", "panel.OnEnable", "button.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameCallsButKeepsItsObject) {
    GameObject* go = world.engine().CreateObject("p");
    auto* p = go->AddComponent<Probe>();
    p->label = "p";
    world.Step();
    p->recordFrames = true;
    Events().clear();
    // OnDisable and OnEnable come from SetEnabled itself, and the frame between them adds nothing.
    // Start does not return, since it already ran in the first frame.
    p->SetEnabled(false);
    world.Step();
    p->SetEnabled(true);
    world.Step();
    // The third frame starts with about 0.013 s carried over and reaches 0.03 s, so it holds a
    // fixed step whose entry is stripped here.
    EXPECT_EQ(Strip(Events(), "FixedUpdate"),
              (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, FindWithTagPrefersPersistentThenSceneOrderAndSkipsInactive) {
    auto& e = world.engine();
    GameObject* s1 = e.CreateObject("s1");
    s1->tag = "Enemy";
    GameObject* s2 = e.CreateObject("s2");
    s2->tag = "Enemy";
    GameObject* p = e.CreateObject("p");
    p->tag = "Enemy";
    // Object p was created last, yet becoming persistent moves it ahead of s1 and s2 in searches.
    // The scene objects keep their order of creation.
    e.DontDestroyOnLoad(p);
    EXPECT_EQ(e.FindWithTag("Enemy"), p);
    EXPECT_EQ(e.FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{p, s1, s2}));
    p->SetActive(false);
    EXPECT_EQ(e.FindWithTag("Enemy"), s1);
    EXPECT_EQ(e.FindWithTag("Nothing"), nullptr);
}

TEST_F(Lifecycle, TransformHierarchyKeepsWorldPoseOnReparent) {
    auto& e = world.engine();
    GameObject* parent = e.CreateObject("parent");
    // The parent stands at x = 10 and is turned, so keeping the world pose and keeping the local
    // pose give clearly different results for the child.
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(engine::math::Euler(0, 90, 0));
    GameObject* child = e.CreateObject("child");
    child->transform().SetLocalPosition({0, 0, 5});
    // With true the world pose is kept and the local values are recomputed, so the child stays at
    // (0, 0, 5).
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(glm::distance(child->transform().position(), engine::Vector3(0, 0, 5)), 0, 1e-4);
    // With false the local values stay as they are, and after the first reparent those are no
    // longer (0, 0, 5). That is why the position is set again before the next attachment.
    child->transform().SetParent(nullptr, false);
    child->transform().SetLocalPosition({0, 0, 5});
    child->transform().SetParent(&parent->transform(), false);
    // Local (0,0,5) under a parent turned 90 degrees right lands at +x.
    EXPECT_NEAR(glm::distance(child->transform().position(), engine::Vector3(15, 0, 0)), 0, 1e-4);
    EXPECT_EQ(parent->transform().Find("child"), &child->transform());
}

// Points and poses through a chain with rotation and uneven scale at every level: the walked
// answers agree with the matrices, and setting a world pose then reading it back gives it again.
TEST_F(Lifecycle, WorldPointsAndPosesAgreeWithTheMatricesThroughAScaledChain) {
    auto& e = world.engine();
    GameObject* a = e.CreateObject("a");
    GameObject* b = e.CreateObject("b");
    GameObject* c = e.CreateObject("c");
    // The chain is a, then b, then c. It is linked before the local values are set, and those
    // setters work relative to the parent.
    b->transform().SetParent(&a->transform(), false);
    c->transform().SetParent(&b->transform(), false);
    a->transform().SetLocalPosition({3, -1, 2});
    a->transform().SetLocalRotation(engine::math::Euler(10, 40, -20));
    // Uneven scale above a rotated child skews its axes, which a single position, rotation and
    // scale cannot express. Points therefore have to pass through each level in turn to match the
    // matrix product.
    a->transform().SetLocalScale({2, 1, 0.5f});
    b->transform().SetLocalPosition({0.5f, 2, -1});
    b->transform().SetLocalRotation(engine::math::Euler(-30, 15, 70));
    b->transform().SetLocalScale({1, 3, 1.5f});
    c->transform().SetLocalPosition({1, 1, 1});
    c->transform().SetLocalRotation(engine::math::Euler(5, -60, 25));
    const engine::Transform& t = c->transform();
    const engine::Vector3 p(0.3f, -2, 4);
    // The fourth component is 1 so that the matrix applies its translation as well.
    const engine::Vector3 viaMatrix = engine::Vector3(t.localToWorldMatrix() * engine::Vector4(p, 1));
    EXPECT_NEAR(glm::distance(t.TransformPoint(p), viaMatrix), 0, 1e-4);
    // The world point is taken back to local space in two ways, by the walk and by the inverse
    // matrix, and both must return the starting point.
    EXPECT_NEAR(glm::distance(t.InverseTransformPoint(viaMatrix), p), 0, 1e-4);
    EXPECT_NEAR(glm::distance(engine::Vector3(t.worldToLocalMatrix() * engine::Vector4(viaMatrix, 1)), p), 0, 1e-4);

    engine::Vector3 pos;
    engine::Quaternion rot;
    // The combined getter must give the same pose as the two separate ones.
    t.GetPositionAndRotation(pos, rot);
    EXPECT_NEAR(glm::distance(pos, t.position()), 0, 1e-5);
    EXPECT_NEAR(engine::math::Angle(rot, t.rotation()), 0, 1e-3);
    const engine::Vector3 wanted(-4, 7, 1);
    const engine::Quaternion turn = engine::math::Euler(20, 100, -35);
    // Setting a world pose means working out local values under two scaled and rotated parents.
    // The reference t names this same transform, so the reads below see the new pose.
    c->transform().SetPositionAndRotation(wanted, turn);
    EXPECT_NEAR(glm::distance(t.position(), wanted), 0, 1e-4);
    EXPECT_NEAR(engine::math::Angle(t.rotation(), turn), 0, 1e-2);
}
