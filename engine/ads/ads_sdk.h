#pragma once
// The advertising SDK as the game sees it: initialisation, ad requests, the one shared
// rewarded-video object, interstitials and banners. LocalAdsSdk (local_ads_sdk.h) is the
// implementation that runs on every machine; an adapter for a phone platform's SDK implements the
// same classes.
//
// Threads. SDKs raise their events on threads of their own. Every event here is an AdEvent, whose
// Raise may be called from any thread and never calls a handler itself: it posts the call to the
// engine's main-thread queue, so handlers always run on the game thread, in step 1 of a frame that
// is not held (engine.h). Handlers are registered on the game thread; each Add is one more
// registration, and a raised event calls every registration once.
//
// Loading is fire and forget: a load that fails is not reported; the ad just never says it is
// loaded. A shown interstitial or video covers the screen and holds the game until it is closed.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/main_thread_queue.h"

namespace engine {

// What a load asks for. The game sends plain requests: no keywords, no targeting.
struct AdRequest {
    static AdRequest Build() { return {}; }
};

// What a rewarded video says it is worth.
struct AdReward {
    std::string type;
    double amount = 0;
};

// Banner sizes in density-independent pixels (about 160 to the inch).
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }  // the standard banner
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit AdEvent(MainThreadQueue& queue) : queue_(&queue) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Game thread.
    void Add(Handler handler) {
        if (handler) handlers_->push_back(std::move(handler));
    }
    size_t registrations() const { return handlers_->size(); }

    // Any thread: every registration is called on the game thread at the next drain of the queue.
    void Raise(Args... args) {
        std::weak_ptr<std::vector<Handler>> handlers = handlers_;
        queue_->Post([handlers, ... args = std::move(args)]() {
            auto list = handlers.lock();
            if (!list) return;
            // A copy: a handler may register more, which the next raise calls.
            const std::vector<Handler> now = *list;
            for (const Handler& h : now) h(args...);
        });
    }

private:
    MainThreadQueue* queue_;
    std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual const std::string& adUnitId() const = 0;
    // Starts fetching; an interstitial holds one ad, so a second load of a loaded or loading one
    // does nothing.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it when loaded (once: a shown interstitial is spent); otherwise nothing happens.
    virtual void Show() = 0;
};

class RewardBasedVideoAd {
public:
    explicit RewardBasedVideoAd(MainThreadQueue& queue)
        : OnAdRewarded(queue), OnAdLeavingApplication(queue), OnAdClosed(queue) {}
    virtual ~RewardBasedVideoAd() = default;
    // Starts fetching a video for the ad unit; may be called while one is loaded or loading.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; without one nothing happens. Once shown it is no longer loaded.
    virtual void Show() = 0;

    // Once per video watched to its end.
    AdEvent<RewardBasedVideoAd*, AdReward> OnAdRewarded;
    // The player followed the ad out of the game.
    AdEvent<RewardBasedVideoAd*> OnAdLeavingApplication;
    // The video's screen was closed.
    AdEvent<RewardBasedVideoAd*> OnAdClosed;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    // Fetches an ad into the banner (the game shows the bare strip without one).
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen for good.
    virtual void Destroy() = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual const char* name() const = 0;

    // Once, before any ad is requested.
    virtual void Initialize(const std::string& appId) = 0;
    // The one rewarded-video object, the same for the whole run.
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
    // A new, unloaded interstitial.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    // A banner view on the screen at once.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;

    // While true the engine holds the game (an ad covers the screen).
    virtual bool coversScreen() const { return false; }
    // A held frame: an SDK that draws its own ads takes their input and time here.
    virtual void HeldFrame(double /*realDeltaSeconds*/) {}
};

}  // namespace engine
