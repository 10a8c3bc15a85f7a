// The tutorial's parts in a small world: the steps' calls each frame and the step counter, the
// marked spot and the marked zombie that fire once, the two blocks, the pause menu off in a level
// tutorial, the main menu's tutorial that stays off once the first mission is won, and the goals
// that watch the player.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "game/enemies/enemy.h"
#include "game/modes/pause_menu.h"
#include "game/modes/tutorial_goal.h"
#include "game/modes/tutorial_manager.h"
#include "game/modes/tutorial_object.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"
#include "support/probe.h"
#include "support/world.h"

namespace {

using engine::GameObject;

struct TutorialSetup {
    bool forMainMenu = false;
    int tutNum = 1;
    bool firstTime = true;
    std::string goal = "Look";  // the kind of the goal object "Goal" (inactive in the scene)
    float waitWhenImpossible = 2;
};

// A level with a record, the pause menu, a player (body, movement and weapons switched off: the
// tests set their state), its camera, a tutorial of three steps that ping probes One, Two and
// Three, a marked spot at the origin, a marked zombie and a goal.
std::string Scene(const TutorialSetup& s) {
    auto step = [](const char* probe) {
        return std::string(R"([{"target": ")") + probe + R"(", "method": "Ping", "arg": 1}])";
    };
    return R"({"objects": [
        {"name": "GameController", "tag": "GameController", "components": [{"type": "SaveData"}]},
        {"name": "Canvas", "tag": "Canvas", "components": [{"type": "PauseMenu", "pauseMenu": "Canvas/PauseMenu",
            "gameMenu": "Canvas/GameMenu", "gameEndMenu": "Canvas/GameEndMenu"}],
         "children": [{"name": "GameMenu"}, {"name": "PauseMenu", "active": false}, {"name": "GameEndMenu", "active": false}]},
        {"name": "Player", "tag": "Player", "position": [-6, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8},
            {"type": "PlayerHealth", "maxHealth": 100},
            {"type": "PlayerMovement", "enabled": false},
            {"type": "WeaponController", "enabled": false}],
         "children": [{"name": "Camera", "tag": "MainCamera"}]},
        {"name": "Stranger", "tag": "Enemy", "position": [6, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.4}]},
        {"name": "One", "components": [{"type": "Probe"}]},
        {"name": "Two", "components": [{"type": "Probe"}]},
        {"name": "Three", "components": [{"type": "Probe"}]},
        {"name": "SpotProbe", "components": [{"type": "Probe"}]},
        {"name": "MarkedProbe", "components": [{"type": "Probe"}]},
        {"name": "GoalProbe", "components": [{"type": "Probe"}]},
        {"name": "Tutorial", "components": [{"type": "TutorialManager", "forMainMenu": )" +
           std::string(s.forMainMenu ? "true" : "false") + R"(, "tutNum": )" + std::to_string(s.tutNum) +
           R"(, "tutEvent": [)" + step("One") + ", " + step("Two") + ", " + step("Three") + R"(]}]},
        {"name": "Spot", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "TutorialObject", "objectNum": 0, "tutEvent": [{"target": "SpotProbe", "method": "Ping", "arg": 1}]}]},
        {"name": "Marked", "tag": "Enemy", "position": [0, 0, 20], "components": [{"type": "Enemy", "enabled": false},
            {"type": "TutorialObject", "objectNum": 1, "tutEvent": [{"target": "MarkedProbe", "method": "Ping", "arg": 1}]}]},
        {"name": "Goals", "children": [{"name": "Goal", "active": false, "components": [{"type": "TutorialGoal",
            "goal": ")" +
           s.goal + R"(", "lookDegrees": 90, "waitWhenImpossible": )" + std::to_string(s.waitWhenImpossible) +
           R"(, "onDone": [{"target": "GoalProbe", "method": "Ping", "arg": 1}]}]}]}]})";
}

class Tutorial : public ::testing::Test {
public:
    ~Tutorial() override {
        engine::Input::Reset();
        engine::Time::timeScale = 1;
    }
    void Load(const TutorialSetup& s = {}) {
        world.WriteScene("Level", Scene(s));
        ASSERT_TRUE(world.LoadScene("Level"));
        for (const auto& line : world.logLines()) ADD_FAILURE() << line;
        world.ClearLog();
        tutorial = Find("Tutorial");
        // The record as the save file left it (the component reads the file when it wakes).
        Find("GameController")->GetComponent<game::SaveData>()->firstTime = s.firstTime;
        weapons().grenadeKitCount = 2;
        weapons().healthKitCount = 2;
    }
    GameObject* Find(const std::string& path) {
        GameObject* o = world.engine().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    int Pings(const std::string& probe) { return Find(probe)->GetComponent<test::Probe>()->pings; }
    game::TutorialManager& manager() { return *tutorial->GetComponent<game::TutorialManager>(); }
    game::WeaponController& weapons() { return *Find("Player")->GetComponent<game::WeaponController>(); }
    game::PlayerMovement& movement() { return *Find("Player")->GetComponent<game::PlayerMovement>(); }
    game::PauseMenu& pause() { return *Find("Canvas")->GetComponent<game::PauseMenu>(); }
    // The goal is switched on by its step, as the step's list does.
    void ShowGoal() { Find("Goals")->transform().Find("Goal")->gameObject().SetActive(true); }
    void Place(const std::string& path, float x) {
        Find(path)->transform().SetLocalPosition({x, 0, 0});
        world.Step();
    }

    test::World world;
    engine::Ref<GameObject> tutorial;  // found while shown; kept for when it hides itself
};

TEST_F(Tutorial, TheCurrentStepRunsEveryFrameUntilNextTutorialThenTheNextOne) {
    Load({.tutNum = 2});
    world.Step(5);
    EXPECT_EQ(Pings("One"), 0);
    EXPECT_EQ(Pings("Two"), 5) << "step 2 is entry 1, run once a frame";
    EXPECT_EQ(Pings("Three"), 0);

    manager().NextTutorial();
    world.Step(3);
    EXPECT_EQ(manager().tutNum, 3);
    EXPECT_EQ(Pings("Two"), 5);
    EXPECT_EQ(Pings("Three"), 3);

    // The last step has no next one: a stray call keeps it running rather than leaving the steps.
    manager().NextTutorial();
    world.Step(2);
    EXPECT_EQ(manager().tutNum, 3);
    EXPECT_EQ(Pings("Three"), 5);
}

TEST_F(Tutorial, AMarkedZombieFiresOnceWhenItDiesEvenIfItsBodyGoesAtOnce) {
    struct Case {
        const char* name;
        bool removedAtOnce;  // the body is removed in the frame it fell (far and out of sight)
    } cases[] = {{"the body lies", false}, {"the body is removed at once", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        world.Step(3);
        EXPECT_EQ(Pings("MarkedProbe"), 0) << "alive: nothing yet";
        GameObject* zombie = Find("Marked");
        zombie->GetComponent<game::Enemy>()->curHealth = 0;
        if (c.removedAtOnce) engine::Destroy(zombie);
        world.Step();
        EXPECT_EQ(Pings("MarkedProbe"), 1);
        if (!c.removedAtOnce) {
            zombie->GetComponent<game::Enemy>()->curHealth = -30;  // more shots into the body
            world.Step(10);
            EXPECT_EQ(Pings("MarkedProbe"), 1) << "dead on the following frames: no second time";
            EXPECT_TRUE(zombie->GetComponent<game::TutorialObject>()->activated);
        }
    }
}

TEST_F(Tutorial, AMarkedSpotFiresForThePlayerOnlyAndOnlyOnTheFirstEntry) {
    Load();
    world.Step(2);
    Place("Stranger", 0);  // a zombie walks through the spot first
    Place("Stranger", 6);
    EXPECT_EQ(Pings("SpotProbe"), 0);

    Place("Player", 0);
    EXPECT_EQ(Pings("SpotProbe"), 1);
    Place("Player", -6);
    Place("Player", 0.5f);  // and back in
    world.Step(3);
    EXPECT_EQ(Pings("SpotProbe"), 1);
    EXPECT_TRUE(Find("Spot")->GetComponent<game::TutorialObject>()->activated);
}

TEST_F(Tutorial, TheBlocksStopMovementAndFiringAndTheirReleaseGivesThemBack) {
    Load();
    world.Step();
    // Through the authored calls, as a step's list makes them.
    struct Case {
        const char* method;
        bool game::PlayerMovement::*move;
        bool game::WeaponController::*fire;
    } cases[] = {{"StopControlls", &game::PlayerMovement::canMove, nullptr},
                 {"StopFireControll", nullptr, &game::WeaponController::canFire}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto state = [&] { return c.move ? movement().*c.move : weapons().*c.fire; };
        auto other = [&] { return c.move ? weapons().canFire : movement().canMove; };
        ASSERT_TRUE(state());
        engine::CallMethod(*tutorial, c.method, true);
        EXPECT_FALSE(state());
        EXPECT_TRUE(other()) << "one block leaves the other alone";
        engine::CallMethod(*tutorial, c.method, true);  // again, as the next frame does
        EXPECT_FALSE(state());
        engine::CallMethod(*tutorial, c.method, false);
        EXPECT_TRUE(state());
    }
}

TEST_F(Tutorial, EscapeDoesNotPauseALevelTutorialButDoesWithTheMenusOne) {
    struct Case {
        const char* name;
        bool forMainMenu;
        bool pauses;
    } cases[] = {{"level tutorial", false, false}, {"main-menu tutorial", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({.forMainMenu = c.forMainMenu});
        world.Step(2);
        EXPECT_EQ(pause().inTutorial, !c.forMainMenu);
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        world.Step();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        world.Step(2);
        EXPECT_EQ(pause().paused, c.pauses);
        EXPECT_EQ(Find("Canvas/PauseMenu")->activeSelf(), c.pauses);
        EXPECT_EQ(engine::Time::timeScale, c.pauses ? 0.f : 1.f);
        engine::Time::timeScale = 1;
    }
}

TEST_F(Tutorial, AMainMenuTutorialRunsOnlyWhileFirstTimeIsSet) {
    struct Case {
        const char* name;
        bool firstTime;
    } cases[] = {{"a new player", true}, {"after the first won mission", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({.forMainMenu = true, .firstTime = c.firstTime});
        world.Step();
        EXPECT_EQ(tutorial->activeSelf(), c.firstTime) << "hidden on its first frame";
        world.Step(4);
        EXPECT_EQ(Pings("One"), c.firstTime ? 5 : 0) << "its actions never run once firstTime is cleared";
    }
    // Cleared while the menu is up (the save reset, a record won elsewhere): hidden on the next frame.
    Load({.forMainMenu = true, .firstTime = true});
    world.Step(2);
    Find("GameController")->GetComponent<game::SaveData>()->firstTime = false;
    world.Step();
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_EQ(Pings("One"), 2);
}

TEST_F(Tutorial, AGoalPassesWhenThePlayerDoesWhatItAsksAndOnlyFromWhenItIsShown) {
    struct Case {
        const char* goal;
        std::function<void(Tutorial&)> doIt;
    } cases[] = {
        {"SwitchWeapon", [](Tutorial& t) { t.weapons().activeWeapon = t.weapons().activeWeapon == 1 ? 2 : 1; }},
        {"ThrowGrenade", [](Tutorial& t) { t.weapons().grenadeKitCount -= 1; }},
        {"Heal", [](Tutorial& t) { t.weapons().healthKitCount -= 1; }},
        {"Look",
         [](Tutorial& t) {
             // 100 degrees in all, a quarter turn one way and back a little.
             engine::Transform& cam = t.Find("Player/Camera")->transform();
             for (float yaw : {30.f, 60.f, 90.f, 80.f}) {
                 cam.SetLocalRotation(engine::math::Euler({0, yaw, 0}));
                 t.world.Step();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        Load({.goal = c.goal, .waitWhenImpossible = 0});
        Find("Player")->GetComponent<game::PlayerHealth>()->curHealth = 50;  // a medkit can be used
        world.Step();
        c.doIt(*this);  // before the hint: does not count
        world.Step(3);
        ShowGoal();
        world.Step(3);
        EXPECT_EQ(Pings("GoalProbe"), 0) << "done before it was shown";
        c.doIt(*this);
        world.Step(2);
        EXPECT_EQ(Pings("GoalProbe"), 1);
        c.doIt(*this);
        world.Step(2);
        EXPECT_EQ(Pings("GoalProbe"), 1) << "once";
    }
}

TEST_F(Tutorial, AGoalThatCannotBeFollowedLetsTheStepGoAfterItsWait) {
    struct Case {
        const char* name;
        const char* goal;
        std::function<void(Tutorial&)> make;
    } cases[] = {
        {"medkit at full health", "Heal", [](Tutorial&) {}},
        {"no medkit left", "Heal",
         [](Tutorial& t) {
             t.weapons().healthKitCount = 0;
             t.Find("Player")->GetComponent<game::PlayerHealth>()->curHealth = 40;
         }},
        {"no grenade left", "ThrowGrenade", [](Tutorial& t) { t.weapons().grenadeKitCount = 0; }},
        {"a full clip", "Reload",
         [](Tutorial& t) {
             t.weapons().maxClipAmmo = t.weapons().curClipAmmo = 12;
             t.weapons().curAmmo = 40;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({.goal = c.goal, .waitWhenImpossible = 2});
        world.Step();
        c.make(*this);
        ShowGoal();
        world.Step(100);  // 1.7 s
        EXPECT_EQ(Pings("GoalProbe"), 0) << "the hint stays up a while";
        world.Step(30);
        EXPECT_EQ(Pings("GoalProbe"), 1);
    }
    // While it can be followed it waits for the player however long that takes.
    Load({.goal = "Heal", .waitWhenImpossible = 2});
    world.Step();  // the health starts full
    Find("Player")->GetComponent<game::PlayerHealth>()->curHealth = 50;
    ShowGoal();
    world.Step(600);
    EXPECT_EQ(Pings("GoalProbe"), 0);
}

TEST_F(Tutorial, AStartStepOutsideTheStepsIsAContentError) {
    world.WriteScene("Bad", R"({"objects": [{"name": "T", "components": [{"type": "TutorialManager", "tutNum": 3,
        "tutEvent": [[], []]}]}]})");
    world.LoadScene("Bad");
    EXPECT_TRUE(world.LogContains("tutNum 3 is not a step of this tutorial (1..2)"));
}

}  // namespace
