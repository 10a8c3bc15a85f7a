#pragma once
// AdsManager: the game's side of the advertising SDK, on the persistent "GameController" object.
// It initialises the SDK, keeps an interstitial and a rewarded video requested, tries an
// interstitial 0.1 and 1.3 seconds after every scene load but the first scene's, pays 100 cash for
// a watched rewarded video (once per video, however many times its handler is registered) and
// puts a banner at the top of the screen and takes it away again.
//
// Bindings (no caller in code): RewardVideo is the main menu's "free cash" button. The banner
// belongs on the loading screen, the one screen with nothing at its top and nothing to touch:
// ShowBanner when it comes up, RemoveBanner when the level takes over, so play never has one.
//
// The SDK raises its events on a thread of its own; they reach the handlers here on the game
// thread (engine/ads/ads_sdk.h), so the handlers may change the record and start routines. Every
// wait counts game time, so nothing advances while the game is paused (time scale 0).
#include <memory>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/schema.h"

namespace game {

class AdsManager : public engine::Component {
public:
    // Set to this component when it starts.
    static inline engine::Ref<AdsManager> Instance;

    // Configured identifiers of the application and its ad units (authored on the game controller).
    std::string appId;
    std::string rewardedId;
    std::string interstitialId;   // the interstitial of the reload routine
    std::string interstitialId2;  // the interstitial at start and of ShowVideo
    std::string bannerId;

    static constexpr int kRewardCash = 100;
    static constexpr float kRewardedAdSeconds = 20;  // game seconds after a reward without another one

    static void Describe(engine::Schema<AdsManager>& s);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnSceneLoaded(const std::string& sceneName);
    // Shows the interstitial when it is loaded, else requests a new one and tries again shortly.
    void ShowVideo();
    // Shows the rewarded video when it is loaded (and no reward was paid in the last 20 seconds),
    // else requests one and registers the handlers once more.
    void RewardVideo();
    void ShowBanner();
    void RemoveBanner();

    void HandleRewardBasedVideoRewarded(engine::RewardBasedVideoAd* sender, const engine::AdReward& reward);
    void HandleRewardBasedVideoLeftApplication(engine::RewardBasedVideoAd* sender);

    // For tests.
    bool rewardedAdPlayingNow() const { return rewardedAdPlaying; }
    engine::InterstitialAd* currentInterstitial() const { return interstitial.get(); }
    bool hasBanner() const { return bannerView != nullptr; }

private:
    engine::Routine VideoDelay();
    engine::Routine ReloadVideo();
    engine::Routine RewardedAdTimer();
    void RegisterHandlers();
    void NewInterstitial(const std::string& adUnitId);

    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the SDK's one shared object
    bool rewardedAdPlaying = false;

    bool listening_ = false;  // OnSceneLoaded is registered with the scene manager
    bool sceneListenerAdded_ = false;
};

}  // namespace game
