// The real scenes, headless: from the start scene through the menu and the loading screen into the
// chosen level, driven through the menu's own buttons; the save file appears with the first change
// and is there again on the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/data/asset.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/state/menu_buttons.h"
#include "game/state/pickup_item_text.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "state/state_support.h"
#include "support/shipped_assets.h"
#include "support/world.h"

using engine::SceneManager;
using game::MenuButtons;
using game::SaveData;
namespace fs = std::filesystem;

namespace {

// A run of the game on the real content, with its save file in `dataDir`.
class Game {
public:
    explicit Game(const fs::path& dataDir) {
        test::UseShippedAssets();
        engine::Application::SetDataDirOverride(dataDir.string());
        engine::Application::SetSystemMemoryOverride(4000);
        engine::Assets::ClearCache();
        engine::Screen::SetActualSize(1280, 720);
        ui = world.engine().AddSystem(std::make_unique<engine::UiSystem>(world.engine()));
    }
    ~Game() { engine::Assets::ClearCache(); }

    void Start() {
        ASSERT_TRUE(world.LoadScene("FirstScene"));
        world.Step();
        ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
        world.Step();  // the menu's components start
    }

    // A finger's tap on a real button, through the UI's pointer routing: down in one frame, up
    // over the same spot in the next.
    void Tap(const std::string& path) {
        engine::GameObject* o = world.engine().Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->interactable) << path;
        ui->Layout();
        auto* rect = o->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        const engine::Vector2 at = rect->screenRect.center();
        ASSERT_EQ(ui->Raycast(at), o) << path << " is covered by another widget";
        engine::Input::QueueTouchDown(0, at);
        world.Step();
        engine::Input::QueueTouchUp(0, at);
        world.Step();
    }

    // Frames in real time until the scene is active: the level loads on a worker thread.
    void StepUntilScene(const std::string& name) {
        for (int i = 0; i < 2500 && SceneManager::ActiveSceneName() != name; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world.Step();
        }
        ASSERT_EQ(SceneManager::ActiveSceneName(), name);
        world.Step();  // the level's components start
    }

    struct Choice {
        int level, arena, scene;
        bool operator==(const Choice&) const = default;
    };
    static Choice Held() {
        const MenuButtons* m = MenuButtons::instance.get();
        return m ? Choice{m->loadedLevelNum, m->loadedArenaNum, m->loadedSceneNum} : Choice{-1, -1, -1};
    }

    test::World world;
    engine::UiSystem* ui = nullptr;
};

fs::path MakeDataDir() {
    std::mt19937_64 rng(std::random_device{}());
    fs::path p = fs::temp_directory_path() / ("shamble-flow-" + std::to_string(rng()));
    fs::create_directories(p);
    return p;
}

class SceneFlow : public ::testing::Test {
protected:
    SceneFlow() : dataDir(MakeDataDir()) {}
    ~SceneFlow() override {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    fs::path SaveFile() const { return dataDir / "playerInfo.dat"; }
    fs::path dataDir;
};

TEST_F(SceneFlow, FromTheFirstSceneIntoTheChosenLevelAndBack) {
    Game game(dataDir);
    game.Start();
    EXPECT_FALSE(fs::exists(SaveFile()));  // nothing changed yet
    SaveData* save = SaveData::instance.get();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->cash, 500);
    EXPECT_EQ(save->qualityLevel, 1);  // a first start on a 4000 MB device

    // A locked mission button does nothing.
    game.Tap("CanvasMenu/Screen/MainMenu/CampaignButton");
    game.Tap("CanvasMenu/Screen/MissionMapsMenu/CampaignButton1");
    game.Tap("CanvasMenu/Screen/MissionsMenu/Campaign1/Grid/MissionButton2");
    game.world.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");

    // The release's frame switches to the loading screen at its end.
    game.Tap("CanvasMenu/Screen/MissionsMenu/BackButton");
    game.Tap("CanvasMenu/Screen/MissionMapsMenu/BackButton");
    game.Tap("CanvasMenu/Screen/MainMenu/ArenaButton");
    game.Tap("CanvasMenu/Screen/ArenaMenu/ArenaButton2");
    EXPECT_EQ(Game::Held(), (Game::Choice{0, 2, 2}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScreen");
    game.StepUntilScene("Level2");
    EXPECT_EQ(Game::Held(), (Game::Choice{0, 2, 2}));

    // The menu canvas lives on, hidden: nothing of it is drawn or takes a touch in the level.
    EXPECT_FALSE(game.world.engine().Find("CanvasMenu/Screen/MainMenu")->activeInHierarchy());
    EXPECT_FALSE(game.world.engine().Find("CanvasMenu/Screen")->activeInHierarchy());

    // The level's HUD shows the persistent counters.
    auto* cashLine = game.world.engine().Find("Canvas/CashText")->GetComponent<engine::Text>();
    game.world.Step();
    EXPECT_EQ(cashLine->text, "Cash : 500");

    // A cash pickup, as the pickups do it: both copies, a save, the notice.
    auto* stats = engine::FindWithTag("GameController")->GetComponent<game::PlayerStats>();
    stats->cash += 35;
    save->cash += 35;
    save->Save();
    engine::FindWithTag("Canvas")->GetComponent<game::PickupItemText>()->EnableText(35);
    game.world.Step();
    EXPECT_EQ(cashLine->text, "Cash : 535");
    ASSERT_TRUE(fs::exists(SaveFile()));

    // Back to the menu: the menu and the controller of the new load give way to the first ones.
    MenuButtons* menu = MenuButtons::instance.get();
    SceneManager::LoadScene("MainMenu");
    game.world.Step(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(engine::FindObjectsWithTag("CanvasMenu").size(), 1u);
    EXPECT_EQ(engine::FindObjectsWithTag("GameController").size(), 1u);
    EXPECT_EQ(MenuButtons::instance.get(), menu);
    EXPECT_EQ(SaveData::instance.get(), save);
    EXPECT_EQ(save->cash, 535);
    EXPECT_EQ(Game::Held(), (Game::Choice{0, 2, 2}));
    EXPECT_TRUE(game.world.engine().Find("CanvasMenu/Screen/MainMenu")->activeInHierarchy());

    // The arena page was left open when the game began; the menu comes back on its main page.
    EXPECT_FALSE(game.world.engine().Find("CanvasMenu/Screen/ArenaMenu")->activeInHierarchy());
    game.Tap("CanvasMenu/Screen/MainMenu/CampaignButton");
    game.Tap("CanvasMenu/Screen/MissionMapsMenu/CampaignButton1");
    game.Tap("CanvasMenu/Screen/MissionsMenu/Campaign1/Grid/MissionButton1");
    EXPECT_EQ(Game::Held(), (Game::Choice{1, 0, 1}));
    game.StepUntilScene("Level1");
    EXPECT_EQ(Game::Held(), (Game::Choice{1, 0, 1}));
}

TEST_F(SceneFlow, TheNextStartReloadsTheSaveFile) {
    {
        Game game(dataDir);
        game.Start();
        SaveData* save = SaveData::instance.get();
        save->cash = 777;
        save->unlockedLevel[1] = true;
        save->qualityLevel = 2;
        save->Save();
    }
    Game game(dataDir);
    engine::QualitySettings::SetQualityLevel(0);
    game.Start();
    SaveData* save = SaveData::instance.get();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->cash, 777);
    EXPECT_EQ(engine::FindWithTag("GameController")->GetComponent<game::PlayerStats>()->cash, 777);
    EXPECT_EQ(save->qualityLevel, 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    // Mission 2 is open now, straight from the file.
    game.Tap("CanvasMenu/Screen/MainMenu/CampaignButton");
    game.Tap("CanvasMenu/Screen/MissionMapsMenu/CampaignButton1");
    game.Tap("CanvasMenu/Screen/MissionsMenu/Campaign1/Grid/MissionButton2");
    EXPECT_EQ(Game::Held(), (Game::Choice{2, 0, 1}));
    engine::QualitySettings::SetQualityLevel(2);
}

TEST(Content, TheGameContentValidates) {
    test::World world;
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    const auto errors = engine::ValidateContent();
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    engine::Assets::ClearCache();
}

TEST(Content, ANewPlayerRecordTheGameCannotStartWithIsReported) {
    test::World world;
    world.WriteTemplate("state/GameController", R"({"name": "GameController", "tag": "GameController",
        "components": [{"type": "SaveData", "cash": 100, "weapon1": 2, "firstTime": false,
                        "unlocked": [true, false, false, false, false, false, false, false]},
                       {"type": "PlayerStats", "cash": 90}]})");
    const auto errors = engine::ValidateContent();
    const std::string all = ::testing::PrintToString(errors);
    EXPECT_EQ(errors.size(), 5u) << all;
    for (const char* says : {"mission 1 unlocked", "firstTime set", "slot 1 is not unlocked",
                             "must equal those of SaveData", "needs WeaponUpgrades"})
        EXPECT_NE(all.find(says), std::string::npos) << says << " in " << all;
    EXPECT_NE(all.find("templates/state/GameController.json"), std::string::npos) << all;
}

}  // namespace
