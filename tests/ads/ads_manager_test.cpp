// AdsManager on a recording SDK: what it asks for at start, after each scene load and for each
// button, and what a watched video pays. A tiny world: a game controller template with the record,
// the counters and the ads manager, and scenes that carry it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ads/recording_sdk.h"
#include "engine/ads/ads_system.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "game/ads/ads_manager.h"
#include "game/state/player_data.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "support/world.h"

using game::AdsManager;

namespace {

constexpr const char* kController = R"({
  "name": "GameController", "tag": "GameController",
  "components": [
    {"type": "SaveData", "cash": 500, "weapon1": 0, "weapon2": 1},
    {"type": "PlayerStats", "cash": 500},
    {"type": "AdsManager", "appId": "test-app", "rewardedId": "test/rewarded", "interstitialId": "test/interstitial",
     "interstitialId2": "test/interstitial-2", "bannerId": "test/banner"}
  ]
})";

constexpr double kFrame = 1.0 / 60.0;

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteTemplate("state/GameController", kController);
        for (const char* scene : {"FirstScene", "MainMenu", "LoadingScreen"})
            world.WriteScene(scene, R"({"objects": [{"template": "state/GameController"}]})");
        auto recording = std::make_unique<test::RecordingSdk>(world.engine().mainThreadQueue());
        sdk = recording.get();
        engine::AdsSystem::Install(world.engine(), std::move(recording));
    }

    // Loads the first scene with the controller in it and lets the manager start.
    AdsManager& Start(const char* scene = "MainMenu") {
        EXPECT_TRUE(world.LoadScene(scene));
        world.Step();
        AdsManager* m = AdsManager::Instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    void StepSeconds(double s) { world.Step(static_cast<int>(s / kFrame + 0.5)); }
    // Switches scene the way the game does (at the end of a frame); returns the game time then.
    double SwitchTo(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        world.Step();
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scene);
        return engine::Time::timeAsDouble;
    }
    game::PlayerStats& stats() { return *AdsManager::Instance->GetComponent<game::PlayerStats>(); }
    game::SaveData& save() { return *AdsManager::Instance->GetComponent<game::SaveData>(); }
    int SavedCash() {
        std::ifstream in(game::SaveData::FilePath(), std::ios::binary);
        if (!in) return -1;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        game::PlayerData d;
        std::string error;
        return game::DecodePlayerData(bytes, d, error) ? d.cash : -2;
    }

    test::World world;
    test::RecordingSdk* sdk = nullptr;
};

TEST_F(AdsManagerTest, StartInitialisesAndRequestsAVideoTwiceAndAnInterstitial) {
    Start();
    const std::vector<std::string> expected = {"Initialize test-app", "video.Load test/rewarded",
                                               "CreateInterstitial test/interstitial-2",
                                               "interstitial.Load test/interstitial-2", "video.Load test/rewarded"};
    // The scene load that brought the controller also starts the first interstitial attempt, later.
    ASSERT_GE(sdk->calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(sdk->calls.begin(), sdk->calls.begin() + 5), expected);
    EXPECT_EQ(sdk->video.OnAdRewarded.registrations(), 1u);
    EXPECT_EQ(sdk->video.OnAdLeavingApplication.registrations(), 1u);
}

TEST_F(AdsManagerTest, TheFirstSceneMakesNoAttemptAndEachLaterLoadTwoAt0_1And1_3Seconds) {
    Start("FirstScene");
    StepSeconds(3);
    ASSERT_EQ(sdk->interstitials.size(), 1u) << "only the one requested at start";
    for (const auto& c : sdk->calls) EXPECT_EQ(c.find("Show"), std::string::npos) << c;

    // Nothing loads here, so each attempt asks for a new interstitial and its reload routine asks
    // for one of the other unit a second later and tries to show it.
    struct Expected {
        const char* unit;
        double after;  // game seconds after the load
    };
    const Expected expected[] = {{"test/interstitial-2", 0.1},
                                 {"test/interstitial", 1.1},
                                 {"test/interstitial-2", 1.3},
                                 {"test/interstitial", 2.3}};
    for (const char* scene : {"MainMenu", "LoadingScreen"}) {
        SCOPED_TRACE(scene);
        const size_t before = sdk->interstitials.size();
        const double loadedAt = SwitchTo(scene);
        StepSeconds(3);
        ASSERT_EQ(sdk->interstitials.size(), before + 4);
        for (size_t i = 0; i < 4; ++i) {
            const auto& ad = *sdk->interstitials[before + i];
            EXPECT_EQ(ad.unit, expected[i].unit) << i;
            EXPECT_GE(ad.createdAt - loadedAt, expected[i].after - 1e-6) << i;
            EXPECT_LE(ad.createdAt - loadedAt, expected[i].after + kFrame + 1e-6) << i;
            EXPECT_EQ(ad.loads, 1) << i;
        }
    }
}

TEST_F(AdsManagerTest, ALoadedInterstitialIsShownAtOnceWithNoNewRequest) {
    Start("FirstScene");
    auto first = sdk->interstitials.at(0);
    first->loaded = true;
    AdsManager::Instance->ShowVideo();
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(first->loads, 1);
    StepSeconds(2);  // no reload routine either
    EXPECT_EQ(sdk->interstitials.size(), 1u);
}

TEST_F(AdsManagerTest, TheReloadRoutineShowsTheFreshInterstitialWhenItLoadedMeanwhile) {
    Start("FirstScene");
    AdsManager::Instance->ShowVideo();
    ASSERT_EQ(sdk->interstitials.size(), 2u);
    sdk->interstitials[1]->loaded = true;
    StepSeconds(1.1);
    EXPECT_EQ(sdk->interstitials.size(), 2u) << "no third request: the second one loaded";
    EXPECT_EQ(sdk->interstitials[1]->shows, 1);
}

// The save file's identity: every save writes a new file and renames it over the old one.
ino_t SaveFileInode() {
    struct stat st {};
    return ::stat(game::SaveData::FilePath().c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(AdsManagerTest, OneVideoWithThreeRegistrationsPaysExactly100AndSavesOnce) {
    AdsManager& ads = Start("FirstScene");
    // Probes between the manager's registrations see the save file after the first call and after
    // the last one.
    ino_t afterFirst = 0, afterLast = 0;
    int calls = 0;
    sdk->video.OnAdRewarded.Add([&](engine::RewardBasedVideoAd*, engine::AdReward) { afterFirst = SaveFileInode(); });
    ads.RewardVideo();  // not loaded: requests one and registers again
    ads.RewardVideo();
    sdk->video.OnAdRewarded.Add([&](engine::RewardBasedVideoAd*, engine::AdReward) {
        afterLast = SaveFileInode();
        ++calls;
    });
    EXPECT_EQ(sdk->video.OnAdRewarded.registrations(), 5u);
    EXPECT_EQ(sdk->video.loads, 4);
    EXPECT_EQ(sdk->video.shows, 0);

    sdk->video.loaded = true;
    ads.RewardVideo();
    EXPECT_EQ(sdk->video.shows, 1);
    sdk->video.CompleteFromSdkThread();
    EXPECT_EQ(stats().cash, 500) << "handlers wait for the game thread";
    world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stats().cash, 600);
    EXPECT_EQ(save().cash, 600);
    EXPECT_EQ(SavedCash(), 600);
    EXPECT_NE(afterFirst, 0u) << "the first registration saved";
    EXPECT_EQ(afterLast, afterFirst) << "the later registrations saved again";
    EXPECT_TRUE(ads.rewardedAdPlayingNow());
}

TEST_F(AdsManagerTest, ASecondVideoWithin20SecondsPaysNothingAndOneAfterThemDoes) {
    AdsManager& ads = Start("FirstScene");
    sdk->video.CompleteFromSdkThread();
    world.Step();
    ASSERT_EQ(stats().cash, 600);
    StepSeconds(19.5);
    sdk->video.CompleteFromSdkThread();
    world.Step();
    EXPECT_EQ(stats().cash, 600);
    EXPECT_EQ(SavedCash(), 600);
    EXPECT_TRUE(ads.rewardedAdPlayingNow());
    StepSeconds(0.6);
    EXPECT_FALSE(ads.rewardedAdPlayingNow());
    sdk->video.CompleteFromSdkThread();
    world.Step();
    EXPECT_EQ(stats().cash, 700);
    EXPECT_EQ(SavedCash(), 700);
}

TEST_F(AdsManagerTest, RewardVideoWhileARewardIsFreshDoesNothing) {
    AdsManager& ads = Start("FirstScene");
    sdk->video.CompleteFromSdkThread();
    world.Step();
    ASSERT_TRUE(ads.rewardedAdPlayingNow());
    sdk->video.loaded = true;
    const size_t calls = sdk->calls.size();
    ads.RewardVideo();
    EXPECT_EQ(sdk->calls.size(), calls);
    EXPECT_EQ(sdk->video.shows, 0);
    EXPECT_EQ(sdk->video.OnAdRewarded.registrations(), 1u);
}

TEST_F(AdsManagerTest, WaitsStandStillAtTimeScale0) {
    AdsManager& ads = Start("FirstScene");
    sdk->video.CompleteFromSdkThread();
    world.Step();
    ASSERT_TRUE(ads.rewardedAdPlayingNow());

    engine::Time::timeScale = 0;
    const size_t before = sdk->interstitials.size();
    SwitchTo("MainMenu");
    StepSeconds(30);
    EXPECT_EQ(sdk->interstitials.size(), before) << "no interstitial attempt while paused";
    EXPECT_TRUE(ads.rewardedAdPlayingNow()) << "the reward's 20 seconds stand still while paused";

    engine::Time::timeScale = 1;
    StepSeconds(0.15);
    EXPECT_EQ(sdk->interstitials.size(), before + 1);
    StepSeconds(20);
    EXPECT_FALSE(ads.rewardedAdPlayingNow());
}

TEST_F(AdsManagerTest, LeavingTheGameFromAVideoWritesItsLogLine) {
    Start("FirstScene");
    sdk->video.LeaveFromSdkThread();
    EXPECT_FALSE(world.LogContains("HandleRewardBasedVideoLeftApplication event received"));
    world.Step();
    EXPECT_TRUE(world.LogContains("HandleRewardBasedVideoLeftApplication event received"));
    EXPECT_EQ(stats().cash, 500);
}

TEST_F(AdsManagerTest, BannerAtTheTopInTheStandardSizeAndRemovedAgain) {
    AdsManager& ads = Start("FirstScene");
    ads.ShowBanner();
    ASSERT_EQ(sdk->banners.size(), 1u);
    const auto& b = *sdk->banners[0];
    EXPECT_EQ(b.unit, "test/banner");
    EXPECT_EQ(b.sz, engine::AdSize::Banner());
    EXPECT_EQ(b.pos, engine::AdPosition::Top);
    EXPECT_EQ(b.loads, 0) << "the banner is shown without a request";
    ads.ShowBanner();  // a second one replaces the first instead of leaving it stuck on screen
    ASSERT_EQ(sdk->banners.size(), 2u);
    EXPECT_TRUE(sdk->banners[0]->destroyed);
    ads.RemoveBanner();
    EXPECT_TRUE(sdk->banners[1]->destroyed);
    ads.RemoveBanner();  // nothing left to remove
    EXPECT_FALSE(ads.hasBanner());
}

TEST_F(AdsManagerTest, TheHandlersOfALaterControllerCopyNeverRun) {
    // The menu's own copy of the controller removes itself; the first one keeps the ads.
    Start("FirstScene");
    SwitchTo("MainMenu");
    world.Step();
    EXPECT_EQ(sdk->calls.front(), "Initialize test-app");
    EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "Initialize test-app"), 1);
    sdk->video.CompleteFromSdkThread();
    world.Step();
    EXPECT_EQ(stats().cash, 600);
}

}  // namespace
