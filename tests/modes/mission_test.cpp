// Missions in a small level: a game controller, the menu's choice, a player with a body that can
// walk into trigger volumes, the level canvas with PauseMenu, the quota counter and the briefing,
// and a MissionController whose 20 missions each hold two placed zombies and a trigger spawner of
// two more. The zombies are tiny kinds whose health tells their level: base + 10 x level.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_level.h"
#include "game/modes/camera_controller.h"
#include "game/modes/enemy_spawner.h"
#include "game/modes/mission_controller.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_health.h"
#include "game/state/menu_buttons.h"
#include "game/state/player_data.h"
#include "game/state/save_data.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A zombie whose EnemyLevel comes before or after its Enemy on the object: the start order of the
// two must not change which level its health follows.
std::string Tiny(const std::string& name, int base, bool levelFirst, bool explodes = false) {
    // The table has one entry per level, so its entry for level n is base + 10 x n. Base 1000
    // gives 1010 for level 1, 1070 for level 7 and 1200 for level 20.
    std::string health;
    for (int level = 1; level <= 20; ++level) health += (level > 1 ? ", " : "") + std::to_string(base + 10 * level);
    // The Enemy's own maxHealth of 1 is in no table. A zombie that kept it, because EnemyLevel
    // started too early or too late, would fail the checks for 1070 and 2070.
    const std::string enemy = R"({"type": "Enemy", "maxHealth": 1})";
    // Level 1 is a value to be overwritten: the tests expect a mission's zombies to end up at the
    // mission's level, whatever stands here.
    const std::string level = R"({"type": "EnemyLevel", "enemy": ".", "zombieLevel": 1, "maxHealth": [)" + health +
                              "]}";
    // The burst's 100000 is far above the highest health of these kinds (3200 for base 3000 at
    // level 20), so it kills whatever stands within 3 m. The two placed zombies stand 10 m apart,
    // so neither reaches the other until a test moves one. The weak damage of 0 leaves the outer
    // ring harmless.
    const std::string die = explodes ? R"({"type": "Die", "useRagdoll": false, "useExplode": true, "explodeTimer": 0.1,
        "powerfulDamage": 100000, "powerfulDamageRange": 3, "weakDamage": 0, "weakDamageRange": 4})"
                                     : R"({"type": "Die", "useRagdoll": false})";
    // levelFirst changes nothing but the place of the two components in the list, so two kinds
    // that differ in it alone compare the start orders.
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "components": [)" +
           (levelFirst ? level + ", " + enemy : enemy + ", " + level) + ", " + die + "]}";
}

// Writes the numbers as a JSON array: {3, 3} becomes "[3, 3]" and an empty vector "[]". The
// separator goes before each entry but the first, since JSON allows no trailing comma.
std::string Ints(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
}

// What a test may vary in the level; the rest is fixed by Level(). The tables are indexed from 0
// by the mission's place in the scene, so with decreaseNum 0 mission 6 reads entry 5.
struct Content {
    // How far the scene's mission numbers are shifted against its tables: mission 33 with
    // decreaseNum 20 uses entry 33 - 20 - 1 = 12.
    int decreaseNum = 0;
    // Three kills are more than the two placed zombies and fewer than the four a mission can
    // bring, so a victory needs the trigger spawner to have fired.
    std::vector<int> quota = std::vector<int>(20, 3);
    std::vector<int> cash = std::vector<int>(20, 100);
    std::vector<int> level = std::vector<int>(20, 5);
    std::string placedKind = "enemies/TinyA";
    // Differs from the default mission level of 5 on purpose in play, where the mission's level
    // must win. Validation reports such a difference, so the table test sets 5 before it breaks
    // anything.
    int spawnerLevel = 3;
    bool oneRotationShort = false;  // mission 1's spawner lists one rotation for its two zombies
    int tutorialZombies = 0;        // placed under mission 1's tutorial manager
};

// Takes the index from 0 but names the object from 1, so i = 4 makes M5. The trigger box is 4 wide
// around x = 20 and spans 18 to 22: a player at 20 stands inside, one at 40 well outside.
std::string MissionObject(int i, const Content& s) {
    // The spawn points are referred to by their full path from the root, so the path has to carry
    // this mission's own number; each mission has a Spawner/P1 of its own.
    const std::string path = "Missions/M" + std::to_string(i + 1);
    // Each mission starts inactive, and its zombies with it. The MissionController has to switch
    // the chosen one on, which is what the tests look for.
    return R"({"name": "M)" + std::to_string(i + 1) + R"(", "active": false, "children": [
        {"template": ")" +
           s.placedKind + R"(", "name": "Z1", "position": [5, 0, 5]},
        {"template": ")" +
           s.placedKind + R"(", "name": "Z2", "position": [-5, 0, 5]},
        {"name": "Spawner", "layer": 10, "position": [20, 0, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
            {"type": "EnemySpawner", "zombieLevel": )" +
           std::to_string(s.spawnerLevel) + R"(,
             "SpawnLocation": [")" +
           path + R"(/Spawner/P1", ")" + path + R"(/Spawner/P2"],
             "enemyRotation": )" +
           std::string(s.oneRotationShort && i == 0 ? "[[0, 90, 0]]" : "[[0, 90, 0], [0, 180, 0]]") + R"(,
             "enemy": ["enemies/TinyB", "enemies/TinyB"]}],
         "children": [{"name": "P1", "position": [10, 0, 0]}, {"name": "P2", "position": [10, 0, 3]}]}]})";
}

// Builds the whole scene as one JSON text. Objects name each other by path, so renaming one here
// means changing the references in the PauseMenu and MissionController fields and the paths in the
// tests.
std::string Level(const Content& s) {
    std::string missions, refs, names, briefings, cams, tutorialZombies;
    // These stay inactive under Tutorial/Manager. The validator is still expected to count them
    // for mission 1, which the table test checks with two of them.
    for (int i = 0; i < s.tutorialZombies; ++i)
        tutorialZombies += std::string(i ? ", " : "") + R"({"template": "enemies/TinyA", "name": "T)" +
                           std::to_string(i + 1) + R"(", "active": false})";
    // The loop makes 20 missions, names, briefings and cameras whatever the sizes of the tables in
    // Content, so a test that shortens one table breaks that table alone.
    for (int i = 0; i < 20; ++i) {
        missions += (i ? ", " : "") + MissionObject(i, s);
        refs += std::string(i ? ", " : "") + "\"Missions/M" + std::to_string(i + 1) + "\"";
        names += std::string(i ? ", " : "") + "\"Name " + std::to_string(i + 1) + "\"";
        briefings += std::string(i ? ", " : "") + "\"Go there " + std::to_string(i + 1) + "\"";
        // Cameras alternate by index: mission 3 has index 2, which is even, and gets camTools;
        // mission 4 gets camBridge.
        cams += std::string(i ? ", " : "") + (i % 2 ? "\"camBridge\"" : "\"camTools\"");
    }
    // Some starting values are there to be seen changing: cash 100 is the base of the expected
    // totals, and firstTime must be false after a victory. The player's body is kinematic without
    // gravity, so it stays where a test puts it.
    return R"({"objects": [
        {"name": "GameController", "tag": "GameController", "components": [
            {"type": "SaveData", "cash": 100, "firstTime": true}]},
        {"name": "CanvasMenu", "tag": "CanvasMenu", "components": [{"type": "MenuButtons"}]},
        {"name": "Player", "tag": "Player", "layer": 8, "components": [{"type": "PlayerHealth", "maxHealth": 100},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}],
         "children": [{"name": "HUD"}]},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Tutorial", "children": [{"name": "Manager", "active": false, "children": [)" +
           tutorialZombies + R"(]},
                                          {"name": "Canvas", "active": false}]},
        {"name": "SceneCameras", "active": false, "components": [{"type": "CameraController",
            "CameraShed": "SceneCameras/camShed", "CameraFences": "SceneCameras/camFences",
            "CameraBridge": "SceneCameras/camBridge", "CameraTools": "SceneCameras/camTools"}],
         "children": [{"name": "camShed", "active": false}, {"name": "camFences", "active": false},
                      {"name": "camBridge", "active": false}, {"name": "camTools", "active": false}]},
        {"name": "Canvas", "tag": "Canvas", "components": [{"type": "PauseMenu", "pauseMenu": "Canvas/PauseMenu",
            "gameMenu": "Canvas/GameMenu", "gameEndMenu": "Canvas/GameEndMenu", "nextMissionButton": "Canvas/GameEndMenu/Next",
            "surviveWaveText": "Canvas/GameEndMenu/Headline", "killCountText": "Canvas/GameEndMenu/Kills",
            "cashCountText": "Canvas/GameEndMenu/Cash"}],
         "children": [
            {"name": "GameMenu", "children": [
                {"name": "RemainingZombiesPanel", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
                {"name": "Briefing", "active": false, "children": [{"name": "Title", "components": [{"type": "Text"}]},
                                                                   {"name": "Line", "components": [{"type": "Text"}]}]}]},
            {"name": "PauseMenu"},
            {"name": "GameEndMenu", "children": [{"name": "Headline", "components": [{"type": "Text"}]},
                {"name": "Kills", "components": [{"type": "Text"}]}, {"name": "Cash", "components": [{"type": "Text"}]},
                {"name": "Next"}]}]},
        {"name": "MissionController", "tag": "MissionController", "components": [{"type": "MissionController",
            "decreaseNum": )" +
           std::to_string(s.decreaseNum) + R"(, "mission": [)" + refs + R"(],
            "zombieLevel": )" +
           Ints(s.level) + R"(, "missionEnemyCount": )" + Ints(s.quota) + R"(,
            "missionCashCount": )" +
           Ints(s.cash) + R"(,
            "remainingZombiesText": "Canvas/GameMenu/RemainingZombiesPanel/Text",
            "remainingZombiesPanel": "Canvas/GameMenu/RemainingZombiesPanel",
            "tutorialManager": "Tutorial/Manager", "tutorialCanvas": "Tutorial/Canvas",
            "missionName": [)" +
           names + R"(], "missionBriefing": [)" + briefings + R"(], "missionCamera": [)" + cams + R"(],
            "cameraController": "SceneCameras", "briefingPanel": "Canvas/GameMenu/Briefing",
            "briefingTitleText": "Canvas/GameMenu/Briefing/Title", "briefingText": "Canvas/GameMenu/Briefing/Line",
            "briefingSeconds": 3, "overviewSeconds": 2}]},
        {"name": "Missions", "children": [)" +
           missions + "]}]}";
}

// The constructor writes the templates and empty scenes, Load() writes and starts the level, and
// then the test moves the player, sets health to 0 and steps the world. Changes of health or
// position show their effects in the frames after them, so each needs a Step before it is checked.
class Missions : public ::testing::Test {
protected:
    // The random generator is global, so it is seeded here to make each test start from the same
    // state whichever tests ran before.
    Missions() {
        engine::Random::InitState(3);
        world.WriteTemplate("enemies/TinyA", Tiny("TinyA", 1000, false));
        world.WriteTemplate("enemies/TinyLevelFirst", Tiny("TinyLevelFirst", 1000, true));
        world.WriteTemplate("enemies/TinyB", Tiny("TinyB", 2000, true));
        world.WriteTemplate("enemies/TinyBurst", Tiny("TinyBurst", 3000, false, true));
        world.WriteScene("MainMenu", R"({"objects": []})");
        world.WriteScene("LoadingScreen", R"({"objects": []})");
    }
    // The time scale is global and a finished game leaves it slowed or stopped. Without this reset
    // the next test would begin at that speed.
    ~Missions() override { engine::Time::timeScale = 1; }

    // Loads the level with mission `number` chosen (0: an arena); `prepare` may change the record
    // before the first frame starts anything.
    template <class F>
    void Load(int number, const Content& s, F prepare) {
        world.WriteScene("Level", Level(s));
        ASSERT_TRUE(world.LoadScene("Level"));
        // Loading the level must log nothing. Each logged line becomes a failure that carries its
        // text, so a mistake in the JSON above shows up here and not as a puzzling check later.
        for (const auto& line : world.logLines()) ADD_FAILURE() << line;
        // The choice is written after the scene is loaded and before the first Step, because the
        // mission is picked when the components start. A number of 0 leaves the level at 0 and
        // sets arena 1, so one of the two numbers is set in either case.
        menu().loadedLevelNum = number;
        menu().loadedArenaNum = number ? 0 : 1;
        menu().loadedSceneNum = number ? game::MenuButtons::SceneForMission(number) : 1;
        controllerObject = Find("MissionController");
        prepare(save());
        world.Step(2);
    }
    void Load(int number, const Content& s = {}) {
        Load(number, s, [](game::SaveData&) {});
    }

    // The check does not stop the test: a missing path is reported by name and null is returned to
    // the caller.
    GameObject* Find(const std::string& path) {
        GameObject* o = world.engine().Find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    game::MenuButtons& menu() { return *Find("CanvasMenu")->GetComponent<game::MenuButtons>(); }
    game::SaveData& save() { return *Find("GameController")->GetComponent<game::SaveData>(); }
    game::PauseMenu& pm() { return *Find("Canvas")->GetComponent<game::PauseMenu>(); }
    game::MissionController& mc() { return *controllerObject->GetComponent<game::MissionController>(); }
    std::string text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
    std::vector<GameObject*> zombies() { return engine::FindObjectsWithTag("Enemy"); }
    // Sets the health and no more; the deaths are handled and counted in the following frames.
    // Zombies spawned later are not affected, so tests that use the spawner call this twice.
    void KillAll() {
        for (GameObject* z : zombies()) z->GetComponent<game::Enemy>()->curHealth = 0;
    }
    // The player is set down at the point, not moved along a path, so triggers in between are not
    // touched. The steps afterwards give physics time to report the entry and the spawner time to
    // answer it.
    void WalkPlayerTo(const Vector3& p) {
        Find("Player")->transform().SetPosition(p);
        world.Step(3);
    }
    // Reads the file again at each call, so it shows what has really been saved and not what
    // SaveData holds in memory.
    game::PlayerData FileRecord() {
        std::ifstream in(world.dataDir() / "playerInfo.dat", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        game::PlayerData d;
        std::string error;
        EXPECT_TRUE(game::DecodePlayerData(bytes, d, error)) << error;
        return d;
    }

    test::World world;
    // Declared after the world, so it is destroyed before it.
    engine::Ref<GameObject> controllerObject;
};

TEST_F(Missions, TheChosenMissionAloneIsSwitchedOnWithItsCounterAndBriefing) {
    Load(3);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Find("Missions/M" + std::to_string(i))->activeSelf(), i == 3) << i;
    EXPECT_EQ(mc().missionNumber, 3);
    // The level holds forty placed zombies in all, so finding two shows that the other missions'
    // zombies are not awake.
    EXPECT_EQ(zombies().size(), 2u) << "the two placed zombies of mission 3";
    EXPECT_TRUE(Find("Canvas/GameMenu/RemainingZombiesPanel")->activeSelf());
    // The counter shows the quota of 3, not the two zombies now standing.
    EXPECT_EQ(text("Canvas/GameMenu/RemainingZombiesPanel/Text"), "3 zombies left");
    EXPECT_TRUE(Find("Canvas/GameMenu/Briefing")->activeSelf());
    EXPECT_EQ(text("Canvas/GameMenu/Briefing/Title"), "MISSION 3: Name 3");
    EXPECT_EQ(text("Canvas/GameMenu/Briefing/Line"), "Go there 3");
    EXPECT_FALSE(Find("Tutorial/Canvas")->activeSelf()) << "only mission 1 carries the tutorial";

    // The mission's overview camera (mission 3's is camTools) for two seconds, then the player's.
    game::CameraController& cc = *mc().cameraController;
    EXPECT_TRUE(cc.gameObject().activeSelf());
    EXPECT_TRUE(cc.CameraTools->activeSelf());
    // camShed is the camera the controller shows at its own start, so finding it off shows that
    // the mission's choice took its place.
    EXPECT_FALSE(cc.CameraShed->activeSelf());
    // With the two frames of Load this is 132 frames, about 2.2 s at 60 a second: past the
    // overview's 2 s but short of the briefing's 3 s. The 60 frames further down bring it to about
    // 3.2 s, past both.
    world.Step(130);
    EXPECT_FALSE(cc.gameObject().activeSelf());
    world.Step(60);
    EXPECT_FALSE(Find("Canvas/GameMenu/Briefing")->activeSelf());

    zombies()[0]->GetComponent<game::Enemy>()->curHealth = 0;
    world.Step(2);
    EXPECT_EQ(text("Canvas/GameMenu/RemainingZombiesPanel/Text"), "2 zombies left");
}

TEST_F(Missions, InAnArenaTheControllerSwitchesItselfAndItsPanelOffAndNoMissionStarts) {
    Load(0);
    EXPECT_FALSE(controllerObject->activeSelf());
    EXPECT_FALSE(Find("Canvas/GameMenu/RemainingZombiesPanel")->activeSelf());
    EXPECT_TRUE(zombies().empty());
    EXPECT_FALSE(mc().cameraController->gameObject().activeSelf());
}

// The victory's record: unlock of the next mission, the pass, a full or a third of the reward.
struct VictoryCase {
    const char* name;
    int mission;
    int decreaseNum;
    int reward;
    // Decides between the full reward and the third.
    bool passedBefore;
    // The third is a whole-number division: 100 / 3 pays 33 and 910 / 3 pays 303.
    int expectedCash;
};

class Victory : public Missions, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(Victory, IsWrittenToTheFileAtOnceAndPaysWithTheResult) {
    const VictoryCase& c = GetParam();
    Content s;
    s.decreaseNum = c.decreaseNum;
    // The reward goes into the scene's own table, so the offset is taken off here: mission 60 with
    // decreaseNum 40 uses entry 19. The unlock and pass records below are indexed by the full
    // mission number less 1.
    s.cash[static_cast<size_t>(c.mission - c.decreaseNum - 1)] = c.reward;
    Load(c.mission, s, [&](game::SaveData& record) {
        // With all else locked, comparing the whole array later shows both that the next mission
        // was opened and that no other was.
        record.unlockedLevel.fill(false);
        record.unlockedLevel[static_cast<size_t>(c.mission - 1)] = true;
        record.passedLevel[static_cast<size_t>(c.mission - 1)] = c.passedBefore;
    });
    const auto unlockedBefore = save().unlockedLevel;
    // These two kills leave the quota of 3 one short. The player's move then brings two more
    // zombies, and the second KillAll makes the count 4 and wins.
    KillAll();
    Find("Player")->transform().SetPosition(Vector3(20, 0, 0));  // the spawner's two
    world.Step(3);
    KillAll();
    world.Step(2);
    ASSERT_TRUE(mc().gameEnded);

    // Saved in the frame of the victory, long before the result panel: a game quit from the slow
    // motion or the result panel keeps it.
    const game::PlayerData file = FileRecord();
    auto expectedUnlocked = unlockedBefore;
    // Entry n belongs to mission n + 1, so the index equal to the mission's number is the next
    // mission: winning mission 2 sets entry 2, which is mission 3. Mission 60 has no next one, and
    // the array must stay as it was.
    if (c.mission < 60) expectedUnlocked[static_cast<size_t>(c.mission)] = true;
    EXPECT_EQ(file.unlockedLevel, expectedUnlocked) << "the next mission and nothing else";
    EXPECT_TRUE(file.passedLevel[static_cast<size_t>(c.mission - 1)]);
    EXPECT_FALSE(file.firstTime);
    // The amount earned is settled at the victory, while the total in the file is checked after
    // the result is shown.
    EXPECT_EQ(pm().cashEarned, c.expectedCash);

    // 480 frames are 8 s, or 2.4 s of game time at 0.3. The 2 s wait needs about 6.7 s, so the
    // result is up by then.
    world.Step(60 * 8);  // 2 s of game time at 0.3
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), "VICTORY");
    EXPECT_EQ(text("Canvas/GameEndMenu/Cash"), std::to_string(c.expectedCash) + " CASH EARNED");
    EXPECT_EQ(FileRecord().cash, 100 + c.expectedCash);
    EXPECT_EQ(Find("Canvas/GameEndMenu/Next")->activeSelf(), c.mission < 60);
}

// The cases with an offset tell the two ways of indexing apart: the reward is read by the place in
// the scene, the record is written by the full mission number. Mission 20 must unlock mission 21,
// although that one is not in this scene's tables.
INSTANTIATE_TEST_SUITE_P(Cases, Victory,
                         ::testing::Values(VictoryCase{"FirstPassPaysInFull", 2, 0, 100, false, 100},
                                           VictoryCase{"ReplayPaysAThirdRoundedDown", 2, 0, 100, true, 33},
                                           VictoryCase{"ReplayOfAnEvenThird", 7, 0, 300, true, 100},
                                           VictoryCase{"LastOfTheFarmUnlocksTheFirstOfTheTown", 20, 0, 500, false, 500},
                                           VictoryCase{"ASecondSceneMission", 33, 20, 910, true, 303},
                                           VictoryCase{"MissionSixtyUnlocksNothing", 60, 40, 1500, false, 1500}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Missions, WinningAMissionUnlocksTheNextEvenIfItWasUnlockedAlready) {
    Load(4, {}, [](game::SaveData& record) { record.unlockedLevel.fill(true); });
    KillAll();
    WalkPlayerTo({20, 0, 0});
    KillAll();
    world.Step(2);
    EXPECT_TRUE(mc().gameEnded);
    // Entry 4 is mission 5, the one after the mission won, and entry 3 below is mission 4 itself.
    EXPECT_TRUE(FileRecord().unlockedLevel[4]);
    EXPECT_TRUE(FileRecord().passedLevel[3]);
}

TEST_F(Missions, MissionOneShowsTheTutorialFromTheStartAndHidesItAtTheVictory) {
    Load(1);
    // Both tutorial objects are inactive in the scene, so the controller must have switched them
    // on.
    EXPECT_TRUE(Find("Tutorial/Canvas")->activeSelf());
    EXPECT_TRUE(Find("Tutorial/Manager")->activeSelf());
    KillAll();
    WalkPlayerTo({20, 0, 0});
    KillAll();
    world.Step(2);
    EXPECT_FALSE(Find("Tutorial/Canvas")->activeSelf());
    EXPECT_FALSE(Find("Tutorial/Manager")->activeSelf());
}

TEST_F(Missions, ATriggerSpawnerSpawnsItsGroupOnceOnThePlayersFirstEntry) {
    Load(5);
    auto* spawner = Find("Missions/M5/Spawner")->GetComponent<game::EnemySpawner>();
    ASSERT_EQ(zombies().size(), 2u);
    WalkPlayerTo({40, 0, 0});  // nowhere near
    EXPECT_FALSE(spawner->activated);
    WalkPlayerTo({20, 0, 0});
    EXPECT_TRUE(spawner->activated);
    ASSERT_EQ(zombies().size(), 4u);
    // Out and in again, and standing inside: nothing more.
    WalkPlayerTo({40, 0, 0});
    WalkPlayerTo({20, 0, 0});
    world.Step(30);
    EXPECT_EQ(zombies().size(), 4u);

    // At its points, facing its angles, after the player.
    std::vector<GameObject*> spawned;
    for (GameObject* z : zombies())
        if (z->name == "TinyB") spawned.push_back(z);
    // The placed zombies are named Z1 and Z2, so the name TinyB picks out the spawned pair. P1 and
    // P2 lie 10 m beyond the spawner at x = 20, which puts them at x = 30, the second at z = 3. A
    // turn of 180 degrees faces it along -z.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_NEAR(spawned[0]->transform().position().x, 30, 1e-4);
    EXPECT_NEAR(spawned[1]->transform().position().z, 3, 1e-4);
    EXPECT_NEAR(spawned[0]->transform().forward().x, 1, 1e-4) << "turned 90 degrees to the right";
    EXPECT_NEAR(spawned[1]->transform().forward().z, -1, 1e-4);
    for (GameObject* z : spawned) EXPECT_EQ(z->GetComponent<game::Enemy>()->target.get(), Find("Player"));
}

TEST_F(Missions, AnythingButThePlayerWalkingInLeavesTheSpawnerArmed) {
    Load(5);
    auto* spawner = Find("Missions/M5/Spawner")->GetComponent<game::EnemySpawner>();
    GameObject* z = zombies()[0];
    z->transform().SetPosition(Vector3(20, 0, 0));
    world.Step(3);
    EXPECT_FALSE(spawner->activated);
    EXPECT_EQ(zombies().size(), 2u);
}

// Every zombie of a mission fights at the mission's level, placed or spawned, whichever of Enemy and
// EnemyLevel starts first and whatever level the spawner wrote.
TEST_F(Missions, EveryZombieOfAMissionTakesTheMissionsLevelWhateverTheStartOrder) {
    for (const char* kind : {"enemies/TinyA", "enemies/TinyLevelFirst"}) {
        SCOPED_TRACE(kind);
        Content s;
        s.placedKind = kind;
        // Entry 5 is mission 6. Mission level 7, spawner level 2 and the templates' level 1 all
        // differ, so the health tells whose level was used: 1000 + 70 = 1070 for a placed zombie
        // and 2000 + 70 = 2070 for a spawned one.
        s.level[5] = 7;
        s.spawnerLevel = 2;
        Load(6, s);
        // Without this an empty list would pass the loop below with nothing checked; the count of
        // spawned zombies does the same for the second loop.
        ASSERT_FALSE(zombies().empty()) << "mission 6 places its zombies";
        for (GameObject* z : zombies()) {
            EXPECT_EQ(z->GetComponent<game::EnemyLevel>()->zombieLevel, 7);
            EXPECT_EQ(z->GetComponent<game::Enemy>()->curHealth, 1070);
            EXPECT_EQ(z->GetComponent<game::Enemy>()->maxHealth, 1070);
        }
        WalkPlayerTo({20, 0, 0});
        world.Step(2);
        int spawned = 0;
        for (GameObject* z : zombies())
            if (z->name == "TinyB") {
                ++spawned;
                EXPECT_EQ(z->GetComponent<game::EnemyLevel>()->zombieLevel, 7);
                EXPECT_EQ(z->GetComponent<game::Enemy>()->curHealth, 2070);
            }
        EXPECT_EQ(spawned, 2);
    }
}

TEST_F(Missions, EveryDeathCountsTowardTheQuotaPlacedSpawnedAndBlownUp) {
    Content s;
    // Entry 7 is mission 8. A quota of 4 needs all four zombies, so a single death left uncounted
    // would keep the mission from ending.
    s.quota[7] = 4;
    s.placedKind = "enemies/TinyBurst";
    Load(8, s);
    // Taken before the spawner fires, so it holds the two placed zombies and no others.
    auto placed = zombies();
    ASSERT_EQ(placed.size(), 2u);
    WalkPlayerTo({20, 0, 0});
    ASSERT_EQ(zombies().size(), 4u);
    // One spawned zombie shot; one placed zombie bursts and takes the other placed one and the
    // remaining spawned one (moved beside it) with it.
    for (GameObject* z : zombies())
        if (z->name == "TinyB") {
            z->GetComponent<game::Enemy>()->curHealth = 0;
            break;
        }
    world.Step(2);
    EXPECT_EQ(pm().totalKillCount, 1);
    EXPECT_EQ(text("Canvas/GameMenu/RemainingZombiesPanel/Text"), "3 zombies left");
    // Gathers the living zombies 1 m from the one about to burst, inside its 3 m of full damage.
    // The health check passes over the zombie already shot.
    for (GameObject* z : zombies())
        if (z->GetComponent<game::Enemy>()->curHealth > 0 && z != placed[0])
            z->transform().SetPosition(placed[0]->transform().position() + Vector3(1, 0, 0));
    placed[0]->GetComponent<game::Enemy>()->curHealth = 0;
    // One second, well past the burst's delay of 0.1 s and any burst it sets off. The count must
    // then be exactly 4: each death once, though several bursts overlap.
    world.Step(60);
    EXPECT_EQ(pm().totalKillCount, 4);
    EXPECT_TRUE(mc().gameEnded);
    EXPECT_TRUE(FileRecord().passedLevel[7]);
}

TEST_F(Missions, AQuotaMetAfterThePlayerDiedIsNoVictory) {
    Load(9);
    // Two deaths, one short of the quota, so the mission is still open when the defeat comes. The
    // spawner's pair then takes the kills past 3, and the defeat must stand.
    KillAll();
    world.Step(2);
    pm().GameEndMission(false);  // the player's death
    WalkPlayerTo({20, 0, 0});
    KillAll();
    world.Step(60 * 8);
    EXPECT_EQ(text("Canvas/GameEndMenu/Headline"), "DEFEAT");
    EXPECT_EQ(pm().cashEarned, 0);
    // Entry 8 is mission 9 and entry 9 is mission 10: neither the pass nor the unlock may be
    // recorded.
    EXPECT_FALSE(save().passedLevel[8]);
    EXPECT_FALSE(save().unlockedLevel[9]);
}

TEST_F(Missions, TheCountStopsAtNothingLeftWhenMoreFallThanTheQuota) {
    Content s;
    s.quota[1] = 1;
    Load(2, s);
    KillAll();
    world.Step(2);
    // One needed less two killed would be -1, but the display stops at 0 while the kill count
    // keeps the true 2.
    EXPECT_EQ(text("Canvas/GameMenu/RemainingZombiesPanel/Text"), "0 zombies left");
    EXPECT_EQ(pm().totalKillCount, 2);
}

// --validate on a level's mission tables: each rule broken alone, in a scene named like the
// first level scene.
TEST(MissionTables, ValidateReportsEachBrokenRule) {
    struct Case {
        const char* what;
        // Breaks one rule in a Content that is otherwise correct.
        std::function<void(Content&)> change;
        int entries;        // of missionEnemyCount
        // Part of the expected message; it may stand anywhere in an error.
        const char* error;  // "" for none
    };
    const Case cases[] = {
        {"tables that hold", [](Content&) {}, 20, ""},
        {"the farm's offset must be 0", [](Content& c) { c.decreaseNum = 20; }, 20,
         "decreaseNum is 20, Level1 needs 0"},
        {"a quota beyond the mission's zombies", [](Content& c) { c.quota[2] = 5; }, 20,
         "mission 3 needs 5 kills but brings only 2 placed and 2 spawned zombies"},
        {"a spawner's level that would be overruled", [](Content& c) { c.spawnerLevel = 3; }, 20,
         "a trigger spawner's level 3 differs from the mission's level 5"},
        {"spawner arrays of different lengths", [](Content& c) { c.oneRotationShort = true; }, 20,
         "SpawnLocation, enemyRotation and enemy have 2, 1 and 2 entries"},
        {"a table one short", [](Content&) {}, 19, "missionEnemyCount has 19 entries, not 20"},
        {"mission 1's tutorial zombies count toward its quota",
         [](Content& c) {
             // Six is exactly what mission 1 can bring: 2 placed, 2 under the tutorial and 2
             // spawned. The next case asks for 7 and must fail, with the tutorial's pair counted
             // among the 4 placed.
             c.quota[0] = 6;
             c.tutorialZombies = 2;
         },
         20, ""},
        {"a quota of mission 1 beyond its zombies and its tutorial's",
         [](Content& c) {
             c.quota[0] = 7;
             c.tutorialZombies = 2;
         },
         20, "mission 1 needs 7 kills but brings only 4 placed and 2 spawned zombies"},
        {"the tutorial's zombies are mission 1's only",
         [](Content& c) {
             // The same quota of 6 fails for mission 2, which has its own four zombies and no
             // share in the tutorial's.
             c.quota[1] = 6;
             c.tutorialZombies = 2;
         },
         20, "mission 2 needs 6 kills but brings only 2 placed and 2 spawned zombies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        world.WriteTemplate("enemies/TinyA", Tiny("TinyA", 1000, false));
        world.WriteTemplate("enemies/TinyB", Tiny("TinyB", 2000, true));
        Content content;
        // Set before the case's change, so that the tables agree at first and the case about the
        // spawner's level can still put 3 here.
        content.spawnerLevel = 5;
        c.change(content);
        // 20 leaves the table as it is; 19 drops its last entry, that of mission 20.
        content.quota.resize(static_cast<size_t>(c.entries));
        world.WriteScene("Level1", Level(content));
        std::vector<std::string> errors;
        // The check covers all content, so errors that do not name this scene are left out.
        for (const std::string& e : engine::ValidateContent())
            if (e.find("Level1") != std::string::npos) errors.push_back(e);
        if (std::string(c.error).empty()) {
            // The message is built when the check fails, and then there is a first error to print.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        bool found = false;
        // One matching error is enough; a broken rule may bring others with it.
        for (const auto& e : errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << (errors.empty() ? "no errors" : errors.front());
    }
}

TEST(CameraController, EnableCameraShowsExactlyTheNamedCameraAndIgnoresOtherNames) {
    test::World world;
    // The cameras begin the wrong way round, the shed's off and the others on, so the first check
    // shows that the controller sets all four at its start.
    world.WriteScene("Cams", R"({"objects": [{"name": "C", "components": [{"type": "CameraController",
        "CameraShed": "C/S", "CameraFences": "C/F", "CameraBridge": "C/B", "CameraTools": "C/T"}],
        "children": [{"name": "S", "active": false}, {"name": "F"}, {"name": "B"}, {"name": "T"}]}]})");
    ASSERT_TRUE(world.LoadScene("Cams"));
    world.Step();
    // One digit per camera in the order shed, fences, bridge, tools, so "0010" means the bridge
    // alone.
    auto on = [&] {
        std::string s;
        for (const char* n : {"C/S", "C/F", "C/B", "C/T"}) s += world.engine().Find(n)->activeSelf() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(on(), "1000") << "camShed at start, the others off";
    auto* cc = world.engine().Find("C")->GetComponent<game::CameraController>();
    // The cases run in order on one controller. The misspelt "camshed" and the empty name come
    // after camShed and must leave it showing, and asking for camBridge twice must keep it on.
    const std::pair<const char*, const char*> cases[] = {
        {"camTools", "0001"}, {"camBridge", "0010"}, {"camFences", "0100"}, {"camShed", "1000"},
        {"camshed", "1000"},  {"", "1000"},          {"camBridge", "0010"}, {"camBridge", "0010"}};
    for (const auto& [name, expected] : cases) {
        cc->EnableCamera(name);
        EXPECT_EQ(on(), expected) << name;
    }
}

}  // namespace
