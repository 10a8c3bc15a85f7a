/*
 * Loads scenes and templates from JSON written by each test and checks the objects, references and
 * log messages that come out. A scene switch is requested first and carried out at the end of a
 * frame, so tests that go through SceneManager step the world before looking at the result.
 * Background loads also depend on a worker in real time, which is why those tests sleep and step
 * in bounded loops. Broken content is expected to be reported with its file and JSON path while
 * the rest still loads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "support/probe.h"
#include "support/world.h"

using engine::GameObject;
using engine::SceneManager;
using test::Events;
using test::Probe;

class Scenes : public ::testing::Test {
protected:
    // Writes the two scenes without loading either. The probes are labelled a and b, so the log
    // shows which scene an entry belongs to.
    void SetUp() override {
        Events().clear();
        world.WriteScene("A", R"({"objects": [{"name": "InA", "components": [{"type": "Probe", "label": "a"}]}]})");
        world.WriteScene("B", R"(// comments are allowed
            {"objects": [{"name": "InB", "components": [{"type": "Probe", "label": "b"}]}]})");
    }
    test::World world;
};

TEST_F(Scenes, LoadSceneSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(world.LoadScene("A"));
    std::vector<std::string> loaded;
    // Added after A was loaded, so the list holds just the switch to B.
    SceneManager::AddSceneLoaded(nullptr, [&](const std::string& n) { loaded.push_back(n); });
    struct Switcher : engine::Component {
        std::string seenDuringFrame;
        void Update() override {
            // Asks for B and reads the active name straight away, which must still be A because
            // the switch waits for the end of the frame.
            SceneManager::LoadScene("B");
            seenDuringFrame = SceneManager::ActiveSceneName();
        }
    };
    GameObject* host = world.engine().CreateObject("host");
    // The host has to outlive scene A, since it is read after the switch.
    engine::DontDestroyOnLoad(host);
    auto* sw = host->AddComponent<Switcher>();
    // Drops the Awake and OnEnable entries from loading A, so the comparison begins with the
    // frame's own a.Start.
    Events().clear();
    world.Step();
    EXPECT_EQ(sw->seenDuringFrame, "A");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_EQ(world.engine().Find("InA"), nullptr);
    EXPECT_NE(world.engine().Find("InB"), nullptr);
    EXPECT_EQ(world.engine().Find("host"), host);  // persistent
    EXPECT_EQ(loaded, (std::vector<std::string>{"B"}));
    // a went (OnDisable, OnDestroy) before b woke.
    EXPECT_EQ(Events(), (std::vector<std::string>{"a.Start", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
    // The component asks for B in each Update, so any further frame would load the scene again.
    host->GetComponent<Switcher>()->SetEnabled(false);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(world.LoadScene("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    // Has to be set before the next frame, or the load could activate as soon as it is ready.
    op->allowSceneActivation = false;
    float last = 0;
    // The worker runs in real time beside the frames.
    for (int i = 0; i < 5000 && op->progress() < 0.9f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Progress is looked at after a frame and may stand still, but it must not go back. The
        // loop limit turns a stuck load into a failed check instead of a hang.
        world.Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // More frames alone must not activate the scene: it stays ready at 0.9 with A still active.
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    op->allowSceneActivation = true;
    // The scene is already prepared, so a single frame is enough to switch once activation is
    // allowed.
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

TEST_F(Scenes, AnOverriddenProgressIsReportedUntilTheSceneActivates) {
    ASSERT_TRUE(world.LoadScene("A"));
    engine::AsyncOperation::OverrideProgressForTesting(0.42f);
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    // The worker makes real progress during these frames, but the reported value has to stay at
    // the override.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step();
        EXPECT_FLOAT_EQ(op->progress(), 0.42f);
    }
    op->allowSceneActivation = true;
    // Waits for isDone, because the overridden progress says nothing about how far the load is.
    // Once the scene is active, the reported value is 1 despite the override.
    for (int i = 0; i < 5000 && !op->isDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step();
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    // A negative value turns the override off. It is not tied to one operation, so it would
    // otherwise apply to the next load too, which is checked by letting that load climb to 0.9.
    engine::AsyncOperation::OverrideProgressForTesting(-1);
    auto next = SceneManager::LoadSceneAsync("A");
    next->allowSceneActivation = false;
    for (int i = 0; i < 5000 && next->progress() < 0.9f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step();
    }
    EXPECT_FLOAT_EQ(next->progress(), 0.9f);
}

TEST_F(Scenes, AsyncLoadOfAMissingSceneFailsLoudlyAndStays) {
    ASSERT_TRUE(world.LoadScene("A"));
    auto op = SceneManager::LoadSceneAsync("Nope");
    for (int i = 0; i < 5000 && !op->isDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step();
    }
    // A failed load still counts as done, so code that waits for isDone does not wait forever and
    // has to ask failed() as well.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    EXPECT_TRUE(world.LogContains("scene: scenes/Nope.json"));
}

TEST_F(Scenes, PersistentSingletonKeepsItsFirstCopy) {
    world.WriteScene("Menu", R"({"objects": [
        {"name": "GameController", "tag": "GameController", "components": [{"type": "TestSingleton", "value": 1}]},
        {"name": "Other"}]})");
    ASSERT_TRUE(world.LoadScene("Menu"));
    auto* first = test::TestSingleton::instance;
    ASSERT_NE(first, nullptr);
    // The file says 1, so finding 42 after the reload proves that the kept object is the first one
    // and not a fresh copy.
    first->value = 42;  // state gathered during play
    // Loading the same scene again brings a second GameController from the file, which must give
    // way to the persistent first one.
    engine::SceneManager::Of(world.engine()).LoadScene("Menu");
    world.Step();
    EXPECT_EQ(test::TestSingleton::instance, first);
    EXPECT_EQ(first->value, 42);
    EXPECT_EQ(world.engine().FindObjectsWithTag("GameController").size(), 1u);
    // Checked once more a frame later, in case a leftover copy only shows up or goes away with a
    // delay.
    world.Step();
    EXPECT_EQ(world.engine().FindObjectsWithTag("GameController").size(), 1u);
}

TEST_F(Scenes, ReferencesResolveByPathAfterTheWholeTreeExists) {
    // First refers to an object that stands after it in the file, so the path cannot be resolved
    // while First is being built. The same path fills both an object reference and a component
    // reference, the latter with the Probe found on that object.
    world.WriteScene("R", R"({"objects": [
        {"name": "First", "components": [{"type": "Probe", "label": "first", "other": "Later/Deep",
                                          "otherProbe": "Later/Deep"}]},
        {"name": "Later", "children": [{"name": "Deep", "components": [{"type": "Probe", "label": "deep"}]}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("R"));
    auto* first = world.engine().Find("First")->GetComponent<Probe>();
    ASSERT_TRUE(first->other);
    EXPECT_EQ(first->other->name, "Deep");
    ASSERT_TRUE(first->otherProbe);
    EXPECT_EQ(first->otherProbe->label, "deep");
}

TEST_F(Scenes, ContentErrorsNameFileAndJsonPath) {
    world.WriteScene("Bad", R"({"objects": [
        {"name": "X", "components": [
            {"type": "Probe", "other": "Missing/Thing", "number": "seven", "table": [1, 2, 3], "speeed": 2},
            {"type": "NoSuchComponent"},
            {"type": "Probe", "onPing": [{"target": "X", "method": "Fly"}]}
        ]}
    ]})");
    ASSERT_TRUE(world.LoadScene("Bad"));  // loads what it can, reports the rest
    // Paths count from zero: /objects/0/components/2/onPing/0 is the first object, its third
    // component and the first entry of its action list. One bad field does not hide the others, so
    // each mistake has its own message.
    EXPECT_TRUE(world.LogContains(
        "scenes/Bad.json: /objects/0/components/0/other: reference 'Missing/Thing' does not name an object"));
    EXPECT_TRUE(world.LogContains("scenes/Bad.json: /objects/0/components/0/number: expected an integer"));
    EXPECT_TRUE(world.LogContains(
        "scenes/Bad.json: /objects/0/components/0/table: table of the wrong length: expected 4 entries, found 3"));
    EXPECT_TRUE(world.LogContains("scenes/Bad.json: /objects/0/components/0/speeed: unknown field"));
    EXPECT_TRUE(
        world.LogContains("scenes/Bad.json: /objects/0/components/1: unknown component type 'NoSuchComponent'"));
    // An unknown method is reported at the target entry of the action, not at its method entry.
    EXPECT_TRUE(world.LogContains("scenes/Bad.json: /objects/0/components/2/onPing/0/target: no method 'Fly'"));
}

TEST_F(Scenes, MalformedFileIsAnErrorNotACrash) {
    // Cut off in the middle, so parsing itself fails. The second scene below is valid JSON but has
    // an array where an object is needed, and both make LoadScene return false.
    world.WriteScene("Broken", R"({"objects": [ {"name": "X", )");
    EXPECT_FALSE(world.LoadScene("Broken"));
    EXPECT_TRUE(world.LogContains("scenes/Broken.json"));
    world.WriteScene("NotObject", R"([1, 2])");
    EXPECT_FALSE(world.LoadScene("NotObject"));
}

TEST_F(Scenes, ActionListsCallMethodsAndSetActive) {
    // Ping runs the onPing list of the button: one action with an argument, one plain method and
    // one method that is a routine.
    world.WriteScene("Act", R"({"objects": [
        {"name": "Button", "components": [{"type": "Probe", "label": "button", "onPing": [
            {"target": "Panel", "method": "SetActive", "arg": false},
            {"target": "Target", "method": "Hello"},
            {"target": "Target", "method": "Count"}
        ]}]},
        {"name": "Panel"},
        {"name": "Target", "components": [{"type": "Probe", "label": "target"}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("Act"));
    Events().clear();
    GameObject* button = world.engine().Find("Button");
    GameObject* panel = world.engine().Find("Panel");
    // Calls the method by its name, as data does. The argument 2 arrives as the number of pings.
    EXPECT_EQ(engine::CallMethod(*button, "Ping", 2), 1);
    EXPECT_EQ(button->GetComponent<Probe>()->pings, 2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"target.Hello"}));
    // "Count" returns a routine: calling it by name started it.
    auto* target = world.engine().Find("Target")->GetComponent<Probe>();
    EXPECT_EQ(target->counted, 1);
    world.Step(3);
    // The first count happened within the call, and each of the three frames adds one.
    EXPECT_EQ(target->counted, 4);
}

TEST_F(Scenes, TemplateInstancesTakeOverridesAndKeepReferencesInside) {
    // The reference "Hips/Head" is written relative to the template's root, so each instance has
    // to resolve it inside its own tree.
    world.WriteTemplate("zombie", R"({"name": "Zombie", "tag": "Enemy",
        "components": [{"type": "Probe", "label": "root", "other": "Hips/Head"}],
        "children": [{"name": "Hips", "children": [{"name": "Head", "components": [{"type": "Probe", "label": "head"}]}]}]})");
    world.WriteScene("T", R"({"objects": [
        {"template": "zombie", "name": "Z1", "position": [1, 0, 0]},
        {"template": "zombie", "name": "Z2", "position": [2, 0, 0],
         "overrides": [{"path": "Hips/Head", "type": "Probe", "number": 7}]}
    ]})");
    ASSERT_TRUE(world.LoadScene("T"));
    GameObject* z1 = world.engine().Find("Z1");
    GameObject* z2 = world.engine().Find("Z2");
    ASSERT_TRUE(z1 && z2);
    // Both instances contain a Hips/Head. Resolving the path from the scene's roots could not tell
    // them apart.
    EXPECT_EQ(z1->GetComponent<Probe>()->other.get(), &z1->transform().Find("Hips/Head")->gameObject());
    EXPECT_EQ(z2->GetComponent<Probe>()->other.get(), &z2->transform().Find("Hips/Head")->gameObject());
    // The override changes the second instance alone. The first keeps the default of 0, so the
    // shared template was not altered.
    EXPECT_EQ(z2->transform().Find("Hips/Head")->gameObject().GetComponent<Probe>()->number, 7);
    EXPECT_EQ(z1->transform().Find("Hips/Head")->gameObject().GetComponent<Probe>()->number, 0);
    EXPECT_EQ(z2->tag, "Enemy");
}

TEST_F(Scenes, ATemplateThatContainsItselfIsReported) {
    world.WriteTemplate("loop", R"({"name": "Loop", "children": [{"template": "loop"}]})");
    GameObject* g = engine::Instantiate("loop", {0, 0, 0}, engine::math::Identity());
    // Expansion stops at a nesting limit and reports it. The caller still gets the object built
    // down to that depth.
    EXPECT_NE(g, nullptr);
    EXPECT_TRUE(world.LogContains("nested too deep"));
}

TEST_F(Scenes, ValidateReportsEveryBrokenFile) {
    // A reference to the object's own name is valid and must not be reported.
    world.WriteScene("Good", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "A"}]}]})");
    world.WriteScene("Bad", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Nowhere"}]}]})");
    world.WriteTemplate("broken", R"({"name": "T", "components": [{"type": "Probe", "table": [1]}]})");
    world.WriteTemplate("nested/ok", R"({"name": "T"})");
    const auto errors = engine::ValidateContent();
    // One error for the scene and one for the template. The valid files, including the template in
    // a subfolder, add none, and scenes are listed before templates.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("scenes/Bad.json: /objects/0/components/0/other"), std::string::npos);
    EXPECT_NE(errors[1].find("templates/broken.json: /components/0/table: table of the wrong length"),
              std::string::npos);
    // Validation wakes nothing.
    for (auto& e : Events()) EXPECT_EQ(e.find("Awake"), std::string::npos) << e;
}
