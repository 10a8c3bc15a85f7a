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
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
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

}  // namespace
