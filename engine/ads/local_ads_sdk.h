#pragma once
// LocalAdsSdk: the ads SDK of every machine without a phone platform's own. It answers each load
// on a worker thread after AdsSettings::fillDelay real seconds, with an ad or (1 - fillRate of
// the time) none, and raises its events on that thread (they reach handlers on the game thread,
// see ads_sdk.h). Its ads are drawn by the engine:
//   interstitial  a full-screen overlay with a close control at the top right from the start;
//   rewarded video  a full-screen overlay that plays for videoLength real seconds with a
//                 countdown, then raises the rewarded event and shows its close control; its
//                 "Learn more" control raises the leaving-application event;
//   banner        a strip of the given size at the top (or bottom) centre of the screen.
// While an overlay is up the engine holds the game (engine.h) and the overlay takes every touch,
// click and key; the back key (Escape) closes it where the close control would. With settings.enabled false nothing is ever filled.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/ads/ads_settings.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class FontCache;
struct UiDrawList;

class LocalAdsSdk final : public AdsSdk {
public:
    LocalAdsSdk(MainThreadQueue& queue, AdsSettings settings);
    ~LocalAdsSdk() override;

    const char* name() const override { return "local"; }
    void Initialize(const std::string& appId) override;
    RewardBasedVideoAd& RewardBasedVideo() override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    bool coversScreen() const override { return overlay_.kind != OverlayKind::None; }
    void HeldFrame(double realDeltaSeconds) override;

    enum class OverlayKind { None, Interstitial, Video };
    struct OverlayLayout {
        Rect close;      // the close control (only while it shows)
        Rect learnMore;  // the video's link out of the game
        Rect creative;   // the ad's picture
        Rect progress;   // the video's progress bar
    };
    OverlayKind overlay() const { return overlay_.kind; }
    bool closeShown() const;
    double videoRemaining() const { return overlay_.remaining; }
    // Where the overlay's controls are on a screen of this size, in pixels (origin bottom-left).
    static OverlayLayout LayoutFor(float screenWidth, float screenHeight);
    // The banners on the screen, in pixels.
    std::vector<Rect> BannerRects(float screenWidth, float screenHeight) const;
    // Appends the banners and the overlay on top of the game's UI.
    void Draw(UiDrawList& list, FontCache& fonts, float screenWidth, float screenHeight) const;
    bool drawsAnything() const;

    const AdsSettings& settings() const { return settings_; }
    bool initialized() const { return !appId_.empty(); }
    std::thread::id workerThreadId() const { return worker_.get_id(); }
    // Loads answered so far (filled or not), and the worker's jobs (answers, events) asked for and
    // done: tests wait for the worker with these.
    uint64_t answered() const { return answered_.load(); }
    uint64_t jobsScheduled() const { return scheduled_; }
    uint64_t jobsDone() const { return done_.load(); }

    // One ad's state, shared by the game thread and the worker.
    enum class AdState : int { Idle, Loading, Loaded, Failed };
    struct Slot {
        std::atomic<AdState> state{AdState::Idle};
        std::string adUnitId;
    };

private:
    class Interstitial;
    class Video;
    class Banner;

    // Worker thread: runs each job at its time.
    using Clock = std::chrono::steady_clock;
    void Schedule(double delaySeconds, std::function<void()> job);
    void RunWorker();
    // Game thread: asks the worker to fill the slot.
    void StartLoad(const std::shared_ptr<Slot>& slot);
    void Open(OverlayKind kind);
    void Close();

    MainThreadQueue& queue_;
    AdsSettings settings_;
    std::string appId_;
    std::unique_ptr<Video> video_;

    struct OverlayState {
        OverlayKind kind = OverlayKind::None;
        double remaining = 0;  // of the video, real seconds
        bool rewarded = false;
    } overlay_;
    std::vector<std::weak_ptr<Banner>> banners_;

    struct Job {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
    };
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::mt19937_64 fillRandom_;  // worker thread only
    std::atomic<uint64_t> answered_{0};
    uint64_t scheduled_ = 0;  // game thread
    std::atomic<uint64_t> done_{0};
    std::thread worker_;
};

}  // namespace engine
