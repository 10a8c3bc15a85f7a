// The local ads SDK in a running engine: fills answered on its worker thread, events that reach
// their handlers on the game thread only, overlays that hold the game until they are closed, the
// off switch and the settings file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/ads/ads_system.h"
#include "engine/ads/local_ads_sdk.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_system.h"
#include "support/world.h"

using engine::LocalAdsSdk;

namespace {

// Counts the game's frames as a component sees them.
class Ticker : public engine::Component {
public:
    // Update runs once in a frame the game really runs, so a count that stands still over many
    // steps shows the game is held.
    int updates = 0;
    int routineSteps = 0;
    void Update() override { ++updates; }
    // The wait comes before the count, so starting the routine adds nothing. It never ends by
    // itself, which makes it a second witness, beside Update, that a held game also stops its
    // routines.
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            ++routineSteps;
        }
    }
};

// A fill rate of 1 with no delay makes loads come back filled without a real-time wait. The
// settings start with ads off, so enabled has to be set here, and the seed is fixed to keep runs
// alike.
engine::AdsSettings Fast(double fillRate = 1, double videoLength = 2) {
    engine::AdsSettings s;
    s.enabled = true;
    s.fillRate = fillRate;
    s.fillDelay = 0;
    s.videoLength = videoLength;
    s.seed = 7;
    return s;
}

class LocalAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests work out tap points and banner places with LayoutFor and BannerRects at 1280
        // by 720. The screen must have the same size, or taps would miss the controls they aim at.
        engine::Screen::SetActualSize(1280, 720);
        ticker = world.engine().CreateObject("Ticker")->AddComponent<Ticker>();
        ticker->StartRoutine(ticker->Tick());
    }
    // Initialises as well as installs, because loads on an SDK that was not initialised never
    // report loaded. The engine's ads system keeps the SDK; the caller only borrows it.
    LocalAdsSdk& Install(const engine::AdsSettings& s) {
        auto& system = engine::AdsSystem::Install(world.engine(), s);
        LocalAdsSdk* sdk = system.local();
        sdk->Initialize("test-app");
        return *sdk;
    }
    // Waits (real time) until the worker has answered `n` loads; the answers come off this thread.
    static bool WaitAnswered(const LocalAdsSdk& sdk, uint64_t n) {
        // The ten-second limit turns a worker that never answers into a failed assertion instead
        // of a test that hangs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // n is compared with the SDK's running total, so a second wait on the same SDK must count
        // the earlier loads too. An answer may also be a refusal: a fill rate of 0 still reaches
        // the count.
        while (sdk.answered() < n) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Until the worker has done all it was asked (answers and events posted).
    static bool WaitIdle(const LocalAdsSdk& sdk) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Used before a step that must deliver events: once the two counts meet, what the worker
        // had to post is in the queue, and the next frame that is not held hands it out.
        while (sdk.jobsDone() < sdk.jobsScheduled()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Only looks at the queue and takes nothing from it, so a test can prove that an event has
    // arrived while its handlers have not yet run.
    static bool WaitPending(engine::MainThreadQueue& q) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (q.pending() == 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Press and release go into separate frames, so each tap costs two steps. Under a video these
    // two frames also count down, which the expected remaining times have to include.
    void Tap(engine::Vector2 at) {
        engine::Input::QueueTouchDown(4, at);
        world.Step();
        engine::Input::QueueTouchUp(4, at);
        world.Step();
    }

    test::World world;
    Ticker* ticker = nullptr;
};

TEST_F(LocalAdsTest, FillRateDecidesWhetherALoadEverReportsLoaded) {
    struct Case {
        const char* name;
        double fillRate;
        bool enabled;
        bool initialise;
        bool loaded;
    };
    const Case cases[] = {
        {"always filled", 1, true, true, true},
        {"never filled", 0, true, true, false},
        {"ads off", 1, false, true, false},
        {"not initialised", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AdsSettings s = Fast(c.fillRate);
        s.enabled = c.enabled;
        // Installs directly instead of through the fixture's helper, which would initialise the
        // SDK in every case and spoil the last row.
        auto& sdk = *engine::AdsSystem::Install(world.engine(), s).local();
        if (c.initialise) sdk.Initialize("test-app");
        auto ad = sdk.CreateInterstitial("test/interstitial");
        ad->LoadAd(engine::AdRequest::Build());
        sdk.RewardBasedVideo().LoadAd(engine::AdRequest::Build(), "test/rewarded");
        // Two answers are due, one for the interstitial and one for the video. Without ads or
        // without initialising there is no answer to wait for, so those rows go straight to the
        // checks.
        if (c.enabled && c.initialise) {
            ASSERT_TRUE(WaitAnswered(sdk, 2));
        } else if (!c.enabled) {
            // A default-constructed thread id stands for no thread at all.
            EXPECT_EQ(sdk.workerThreadId(), std::thread::id()) << "no worker without ads";
        }
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
        EXPECT_EQ(sdk.RewardBasedVideo().IsLoaded(), c.loaded);
    }
}

TEST_F(LocalAdsTest, AFillAnswersAfterItsDelayInRealTime) {
    engine::AdsSettings s = Fast();
    s.fillDelay = 0.2;
    LocalAdsSdk& sdk = Install(s);
    auto ad = sdk.CreateInterstitial("test/interstitial");
    const auto start = std::chrono::steady_clock::now();
    ad->LoadAd(engine::AdRequest::Build());
    // No frame is stepped in this test, so the change from not loaded to loaded can only come from
    // real time passing on the worker.
    EXPECT_FALSE(ad->IsLoaded());
    ASSERT_TRUE(WaitAnswered(sdk, 1));
    // The delay is 200 ms; the limit is 10 ms lower to leave some slack in the timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(LocalAdsTest, AnInterstitialHoldsTheGameUntilItsCloseControlIsTapped) {
    LocalAdsSdk& sdk = Install(Fast());
    auto ad = sdk.CreateInterstitial("test/interstitial");
    ad->LoadAd(engine::AdRequest::Build());
    ASSERT_TRUE(WaitAnswered(sdk, 1));
    world.Step();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is spent";
    world.Step();  // the frame it was shown in still ran
    // The snapshot must come after the step above. Taken before it, the counts would differ by
    // that last running frame and the checks below would fail.
    const int updates = ticker->updates, steps = ticker->routineSteps;
    const double time = engine::Time::timeAsDouble;
    const uint64_t frames = engine::Time::frameCount;
    // 120 frames are two seconds at 60 a second. Exact comparison of the time is right below,
    // since a held clock must not move at all.
    world.Step(120);
    EXPECT_TRUE(world.engine().held());
    EXPECT_EQ(ticker->updates, updates);
    EXPECT_EQ(ticker->routineSteps, steps);
    EXPECT_EQ(engine::Time::timeAsDouble, time);
    EXPECT_EQ(engine::Time::frameCount, frames);

    ASSERT_TRUE(sdk.closeShown());
    Tap({10, 10});  // not the close control
    EXPECT_TRUE(world.engine().held());
    Tap(LocalAdsSdk::LayoutFor(1280, 720).close.center());
    EXPECT_EQ(sdk.overlay(), LocalAdsSdk::OverlayKind::None);
    EXPECT_FALSE(world.engine().held());
    // No extra step is needed here: closing takes effect within the tap's own two frames, so the
    // game has already run again by its end.
    EXPECT_GT(ticker->updates, updates);
    EXPECT_GT(engine::Time::timeAsDouble, time);
}

TEST_F(LocalAdsTest, TheVideoCountsDownBeforeItPaysAndCanBeClosed) {
    LocalAdsSdk& sdk = Install(Fast(1, 2));
    auto& video = sdk.RewardBasedVideo();
    int rewards = 0, closed = 0;
    video.OnAdRewarded.Add([&](engine::RewardBasedVideoAd*, engine::AdReward) { ++rewards; });
    video.OnAdClosed.Add([&](engine::RewardBasedVideoAd*) { ++closed; });
    video.LoadAd(engine::AdRequest::Build(), "test/rewarded");
    ASSERT_TRUE(WaitAnswered(sdk, 1));
    video.Show();
    EXPECT_FALSE(video.IsLoaded());
    // Two steps, because the frame right after Show still runs the game and only the one after it
    // is held.
    world.Step(2);
    ASSERT_TRUE(world.engine().held());
    EXPECT_FALSE(sdk.closeShown());
    const auto close = LocalAdsSdk::LayoutFor(1280, 720).close.center();
    Tap(close);  // no close control during the countdown, and the back key does nothing either
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    EXPECT_EQ(sdk.overlay(), LocalAdsSdk::OverlayKind::Video);
    // Five frames have passed since Show: two steps, two for the tap and one for the key. The
    // first still belonged to the game, so four count: 2 - 4/60, about 1.933 seconds.
    EXPECT_NEAR(sdk.videoRemaining(), 2 - 4.0 / 60, 1e-6);
    // Two more seconds of frames cover the 1.933 that are left, so the countdown is surely over.
    // The key release queued above is taken in the first of them.
    world.Step(120);
    EXPECT_TRUE(sdk.closeShown());
    EXPECT_EQ(rewards, 0) << "the game is held: its handlers wait";
    engine::Input::QueueKey(engine::KeyCode::Escape, true);  // the back key closes it now
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    world.Step();
    EXPECT_FALSE(world.engine().held());
    // The worker raises the events in real time. Without this wait the next step could run before
    // they are queued, and the counts below would depend on thread timing.
    ASSERT_TRUE(WaitIdle(sdk));
    world.Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(LocalAdsTest, EventsRaisedOnTheWorkerReachHandlersOnlyOnTheGameThread) {
    // A video of one second needs 60 held frames to count down. The frames below give 1 from the
    // two steps, 2 from the tap and 60 more, 63 in all.
    LocalAdsSdk& sdk = Install(Fast(1, 1));
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    auto& video = sdk.RewardBasedVideo();
    for (int i = 0; i < 3; ++i)
        video.OnAdRewarded.Add(
            [&](engine::RewardBasedVideoAd*, engine::AdReward) { ranOn.push_back(std::this_thread::get_id()); });
    video.OnAdLeavingApplication.Add([&](engine::RewardBasedVideoAd*) { ranOn.push_back(std::this_thread::get_id()); });
    video.LoadAd(engine::AdRequest::Build(), "test/rewarded");
    ASSERT_TRUE(WaitAnswered(sdk, 1));
    video.Show();
    world.Step(2);
    Tap(LocalAdsSdk::LayoutFor(1280, 720).learnMore.center());
    world.Step(60);  // the countdown ends: the worker raises the reward
    // Nothing on this thread posts while it sleeps here: what arrives was raised by the worker.
    ASSERT_TRUE(WaitPending(world.engine().mainThreadQueue()));
    // Gives a handler wrongly called on the worker itself time to show up before the list is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ranOn.empty()) << "a handler ran before the game thread took the event";
    Tap(LocalAdsSdk::LayoutFor(1280, 720).close.center());
    ASSERT_TRUE(WaitIdle(sdk));
    world.Step();
    // Three reward registrations and one for leaving: each registration gets its own call.
    ASSERT_EQ(ranOn.size(), 4u);
    for (const auto& id : ranOn) EXPECT_EQ(id, game);
    EXPECT_NE(sdk.workerThreadId(), game);
}

TEST_F(LocalAdsTest, HandlersRunAfterInputAndBeforeTheGamesUpdate) {
    LocalAdsSdk& sdk = Install(Fast());
    // Starts at a value the ticker can never have, so a handler that did not run cannot pass for
    // one that ran early.
    int updatesSeen = -1;
    sdk.RewardBasedVideo().OnAdLeavingApplication.Add(
        [&](engine::RewardBasedVideoAd*) { updatesSeen = ticker->updates; });
    world.Step();
    const int before = ticker->updates;
    // The join makes sure the event is queued before the step. No overlay is up, so that very
    // frame delivers it.
    std::thread([&] { sdk.RewardBasedVideo().OnAdLeavingApplication.Raise(&sdk.RewardBasedVideo()); }).join();
    world.Step();
    EXPECT_EQ(updatesSeen, before);
    EXPECT_EQ(ticker->updates, before + 1);
}

TEST_F(LocalAdsTest, TheBannerIsAStripAtTheTopCentreDrawnOverTheGamesUi) {
    auto* ui = world.engine().AddSystem(std::make_unique<engine::UiSystem>(world.engine()));
    LocalAdsSdk& sdk = Install(Fast());
    auto& system = engine::AdsSystem::Of(world.engine());
    // Compose is checked by address: getting this same pointer back means that no list was built
    // for the ads.
    const engine::UiDrawList* game = &ui->drawList();
    EXPECT_EQ(system.Compose(game, &ui->fonts()), game) << "nothing to draw: the game's list as it is";
    auto banner = sdk.CreateBanner("test/banner", engine::AdSize::Banner(), engine::AdPosition::Top);
    const auto rects = sdk.BannerRects(1280, 720);
    ASSERT_EQ(rects.size(), 1u);
    // The strip is 640 wide on a 1280 screen, so it starts at (1280 - 640) / 2 = 320. With y
    // counted upwards, a height of 100 puts its lower edge at 620 and its upper edge at 720.
    EXPECT_FLOAT_EQ(rects[0].width, 640);
    EXPECT_FLOAT_EQ(rects[0].height, 100);
    EXPECT_FLOAT_EQ(rects[0].x, 320);
    EXPECT_FLOAT_EQ(rects[0].y + rects[0].height, 720);
    const engine::UiDrawList* drawn = system.Compose(game, &ui->fonts());
    ASSERT_NE(drawn, game);
    EXPECT_GT(drawn->vertices.size(), game->vertices.size());
    EXPECT_FALSE(sdk.coversScreen()) << "a banner leaves the game running";
    // Destroy alone must take the banner off the screen, since the test still holds its pointer.
    banner->Destroy();
    EXPECT_TRUE(sdk.BannerRects(1280, 720).empty());
    EXPECT_EQ(system.Compose(game, &ui->fonts()), game);
}

TEST(AdsSettingsTest, ReadsItsThreeSettingsAndRejectsOthers) {
    // The error is only a fragment the message must contain, so a row fixes the setting's path
    // without tying the test to the full wording.
    struct Case {
        const char* json;
        bool ok;
        const char* error;
    };
    // The values read are checked after the loop from the first row, so that row must stay first.
    // The row with fillrate shows that names are case-sensitive: a misspelt one is an error and is
    // not skipped.
    const Case cases[] = {
        {R"({"fillRate": 0.5, "fillDelay": 2, "videoLength": 30})", true, ""},
        {R"({})", true, ""},
        {R"({"fillRate": 1.5})", false, "/fillRate"},
        {R"({"fillDelay": -1})", false, "/fillDelay"},
        {R"({"videoLength": "long"})", false, "/videoLength: needs a number"},
        {R"({"fillrate": 0.5})", false, "/fillrate: unknown setting"},
        {R"([1])", false, "needs an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::AdsSettings s;
        std::string error;
        EXPECT_EQ(engine::AdsSettings::FromJson(nlohmann::json::parse(c.json), s, error), c.ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    engine::AdsSettings s;
    std::string error;
    ASSERT_TRUE(engine::AdsSettings::FromJson(nlohmann::json::parse(cases[0].json), s, error));
    EXPECT_EQ(s.fillRate, 0.5);
    EXPECT_EQ(s.fillDelay, 2);
    EXPECT_EQ(s.videoLength, 30);
    EXPECT_FALSE(s.enabled) << "the file never switches ads on";
}

TEST(AdsSettingsTest, TheEnvironmentSwitchesAdsOff) {
    struct Case {
        const char* value;  // null: unset
        bool off;
    };
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        // The variable belongs to the whole process, so each row overwrites or removes what the
        // row before it left, and it is unset at the end for the tests that follow.
        if (c.value) ::setenv("SHAMBLE_NO_ADS", c.value, 1);
        else ::unsetenv("SHAMBLE_NO_ADS");
        // The fallback text keeps a null pointer from being streamed into the failure message.
        EXPECT_EQ(engine::AdsSettings::OffByEnvironment(), c.off) << (c.value ? c.value : "unset");
    }
    ::unsetenv("SHAMBLE_NO_ADS");
}

}  // namespace
