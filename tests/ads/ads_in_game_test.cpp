// The ads in the real game, headless: the local SDK filling every request at once, the start
// through the first scene into the main menu, its interstitials, and a rewarded video watched to
// its end and closed the way the bot does, which pays 100 cash into the save file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/ads/ads_system.h"
#include "engine/ads/local_ads_sdk.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_manager.h"
#include "game/autoplay/ad_closer.h"
#include "game/state/player_data.h"
#include "game/state/save_data.h"
#include "support/real_game.h"

namespace {

class AdsInGame : public ::testing::Test {
protected:
    AdsInGame() : game(5) {
        engine::AdsSettings s;
        s.enabled = true;
        s.fillRate = 1;
        s.fillDelay = 0;
        s.videoLength = 3;
        sdk = engine::AdsSystem::Install(game.world.engine(), s).local();
    }
    // One frame, after the worker has done everything asked of it so far (answered every load,
    // raised every event): the same frames every run.
    void Frame() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sdk->jobsDone() < sdk->jobsScheduled() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        closer.Step(game.world.engine());
        game.world.Step();
    }
    int SavedCash() {
        std::ifstream in(game::SaveData::FilePath(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        game::PlayerData d;
        std::string error;
        return game::DecodePlayerData(bytes, d, error) ? d.cash : -1;
    }

    // A finger down on the widget at this path and up again in the next frame.
    void Tap(const std::string& path) {
        engine::GameObject* o = game.world.engine().Find(path);
        ASSERT_NE(o, nullptr) << path;
        const engine::Vector2 at = o->GetComponent<engine::RectTransform>()->screenRect.center();
        engine::Input::QueueTouchDown(0, at);
        Frame();
        engine::Input::QueueTouchUp(0, at);
        Frame();
    }

    test::RealGame game;
    engine::LocalAdsSdk* sdk = nullptr;
    game::AdCloser closer;
};

TEST_F(AdsInGame, TheMainMenuGetsTwoAttemptsAndAWatchedVideoPays100IntoTheSaveFile) {
    ASSERT_TRUE(game.world.LoadScene("FirstScene"));
    EXPECT_FALSE(sdk->coversScreen());
    Frame();
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    const double menuAt = engine::Time::timeAsDouble;

    // The interstitial asked for at start is up at 0.1 s; the one asked for at 1.3 s (the first
    // one being spent) is shown by the reload routine a second later.
    std::vector<double> shownAt;
    bool wasCovered = false;
    for (int i = 0; i < 240; ++i) {
        Frame();
        if (sdk->coversScreen() && !wasCovered) shownAt.push_back(engine::Time::timeAsDouble - menuAt);
        wasCovered = sdk->coversScreen();
    }
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_NEAR(shownAt[0], 0.1, 1.5 / 60);
    EXPECT_NEAR(shownAt[1], 2.3, 1.5 / 60);
    EXPECT_EQ(closer.adsClosed(), 2);

    // The menu's free cash button.
    auto* ads = game::AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    ads->RewardVideo();
    ASSERT_EQ(sdk->overlay(), engine::LocalAdsSdk::OverlayKind::Video);
    Frame();  // shown between frames: the hold starts after the next one
    const double heldAt = engine::Time::timeAsDouble;
    while (sdk->coversScreen() && closer.adsClosed() < 10) Frame();
    EXPECT_EQ(engine::Time::timeAsDouble, heldAt) << "the game stood still under the video";
    EXPECT_EQ(closer.adsClosed(), 3);
    Frame();
    EXPECT_EQ(SavedCash(), 600);
    EXPECT_TRUE(ads->rewardedAdPlayingNow());
}

TEST_F(AdsInGame, TheBannerTakesThePressesOnItAwayFromTheWidgetsUnderIt) {
    // A screen-wide widget that takes every press.
    engine::GameObject* canvas = game.world.engine().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    canvas->AddComponent<engine::Image>();
    auto* ui = game.world.engine().GetSystem<engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    const engine::Vector2 onBanner{640, 680}, below{640, 500};
    EXPECT_EQ(ui->Raycast(onBanner), canvas);

    sdk->Initialize("test-app");
    auto banner = sdk->CreateBanner("test/banner", engine::AdSize::Banner(), engine::AdPosition::Top);
    EXPECT_EQ(ui->Raycast(onBanner), nullptr);
    EXPECT_TRUE(ui->IsPointerOverUi(onBanner));
    EXPECT_EQ(ui->Raycast(below), canvas);
    engine::Input::QueueTouchDown(3, onBanner);
    engine::Input::QueueTouchDown(4, below);
    game.world.Step();
    EXPECT_EQ(ui->PressedObject(3), nullptr);
    EXPECT_EQ(ui->PressedObject(4), canvas);
    engine::Input::QueueTouchUp(3, onBanner);
    engine::Input::QueueTouchUp(4, below);
    game.world.Step();

    banner->Destroy();
    EXPECT_EQ(ui->Raycast(onBanner), canvas);
}

TEST_F(AdsInGame, TheBannerStandsOnTheLoadingScreenAndIsGoneWhenTheLevelTakesOver) {
    ASSERT_TRUE(game.world.LoadScene("FirstScene"));
    for (int i = 0; i < 30; ++i) Frame();  // the menu's first interstitial comes and is closed
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(sdk->BannerRects(1280, 720).empty());

    Tap("CanvasMenu/Screen/MainMenu/ArenaButton");
    Tap("CanvasMenu/Screen/ArenaMenu/ArenaButton1");
    bool bannerWhileLoading = false;
    for (int i = 0; i < 4000 && engine::SceneManager::ActiveSceneName() != "Level1"; ++i) {
        if (engine::SceneManager::ActiveSceneName() == "LoadingScreen" && !sdk->BannerRects(1280, 720).empty())
            bannerWhileLoading = true;
        Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(500));  // the level loads on a worker
    }
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Level1");
    EXPECT_TRUE(bannerWhileLoading);
    Frame();
    EXPECT_TRUE(sdk->BannerRects(1280, 720).empty()) << "no banner during play";
}

}  // namespace
