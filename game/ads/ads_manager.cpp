/*
 * Drives three kinds of ads from one component. Start initialises the SDK, requests the first ads
 * and hooks up the reward handlers, while a scene-loaded listener starts a routine that calls
 * ShowVideo twice. ShowVideo and ReloadVideo share the single interstitial member, which each new
 * request replaces. The rewardedAdPlaying flag ties the reward handler, its timer and RewardVideo
 * together: it is set when a reward is paid and blocks both showing and paying until the timer
 * clears it.
 */
#include "game/ads/ads_manager.h"

#include "engine/ads/ads_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "game/state/player_stats.h"
#include "game/state/saturating_add.h"
#include "game/state/save_data.h"

namespace game {

void AdsManager::Describe(engine::Schema<AdsManager>& s) {
    // The bindings have no caller in code, so a method renamed here must be renamed in the
    // authored data too.
    s.Field("appId", &AdsManager::appId)
        .Field("rewardedId", &AdsManager::rewardedId)
        .Field("interstitialId", &AdsManager::interstitialId)
        .Field("interstitialId2", &AdsManager::interstitialId2)
        .Field("bannerId", &AdsManager::bannerId)
        .Method("ShowVideo", &AdsManager::ShowVideo)
        .Method("RewardVideo", &AdsManager::RewardVideo)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("RemoveBanner", &AdsManager::RemoveBanner);
}

void AdsManager::OnEnable() {
    // The scene manager keeps a listener for as long as its owner lives; switching the component
    // off and on only stops and resumes its calls.
    if (!sceneListenerAdded_) {
        // Set once and not cleared in OnDisable, so switching the component off and on still
        // leaves one listener and one VideoDelay per scene load.
        sceneListenerAdded_ = true;
        engine::Ref<AdsManager> self(this);
        engine::SceneManager::AddSceneLoaded(this, [self](const std::string& name) {
            if (self && self->listening_) self->OnSceneLoaded(name);
        });
    }
    listening_ = true;
}

void AdsManager::OnDisable() { listening_ = false; }

void AdsManager::Start() {
    Instance = engine::Ref<AdsManager>(this);
    engine::AdsSdk& sdk = engine::AdsSystem::Of(gameObject().engine()).sdk();
    sdk.Initialize(appId);
    rewardBasedVideo = &sdk.RewardBasedVideo();
    rewardBasedVideo->LoadAd(engine::AdRequest::Build(), rewardedId);
    const engine::AdRequest second = engine::AdRequest::Build();
    interstitial = sdk.CreateInterstitial(interstitialId2);
    interstitial->LoadAd(second);
    rewardBasedVideo->LoadAd(second, rewardedId);
    RegisterHandlers();
}

// Needs rewardBasedVideo to be set, so Start calls it last. The handlers capture a Ref and test it
// because the SDK's shared object may outlive this component.
void AdsManager::RegisterHandlers() {
    engine::Ref<AdsManager> self(this);
    rewardBasedVideo->OnAdRewarded.Add([self](engine::RewardBasedVideoAd* sender, const engine::AdReward& reward) {
        if (self) self->HandleRewardBasedVideoRewarded(sender, reward);
    });
    rewardBasedVideo->OnAdLeavingApplication.Add([self](engine::RewardBasedVideoAd* sender) {
        if (self) self->HandleRewardBasedVideoLeftApplication(sender);
    });
}

void AdsManager::OnSceneLoaded(const std::string&) {
    if (engine::SceneManager::ActiveSceneName() != "FirstScene") StartRoutine(VideoDelay());
}

// The waits add up: the first try is at 0.1 s, and if it finds nothing loaded, its ReloadVideo
// finishes at 1.1 s, before the second try at 1.3 s.
engine::Routine AdsManager::VideoDelay() {
    co_await engine::WaitSeconds(0.1);
    ShowVideo();
    co_await engine::WaitSeconds(1.2);
    ShowVideo();
}

void AdsManager::NewInterstitial(const std::string& adUnitId) {
    interstitial = engine::AdsSystem::Of(gameObject().engine()).sdk().CreateInterstitial(adUnitId);
    interstitial->LoadAd(engine::AdRequest::Build());
}

void AdsManager::ShowVideo() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    NewInterstitial(interstitialId2);
    StartRoutine(ReloadVideo());
}

engine::Routine AdsManager::ReloadVideo() {
    co_await engine::WaitSeconds(1);
    // Tests the member again after the wait, since another call may have replaced it meanwhile. If
    // the request is still not loaded, it switches to the other ad unit, and that interstitial
    // stays in the member for a later ShowVideo.
    if (!interstitial || !interstitial->IsLoaded()) NewInterstitial(interstitialId);
    interstitial->Show();  // does nothing unless it is loaded
}

void AdsManager::RewardVideo() {
    if (!rewardBasedVideo) return;  // not started yet
    if (rewardBasedVideo->IsLoaded()) {
        if (!rewardedAdPlaying) rewardBasedVideo->Show();
        return;
    }
    rewardBasedVideo->LoadAd(engine::AdRequest::Build(), rewardedId);
    RegisterHandlers();
}

void AdsManager::HandleRewardBasedVideoRewarded(engine::RewardBasedVideoAd*, const engine::AdReward&) {
    // RewardVideo can register the handlers repeatedly, so one reward may arrive several times.
    // The first call pays and sets the flag, and the rest return here: three registrations still
    // pay 100, not 300.
    if (rewardedAdPlaying) return;
    // A video is worth the same whatever the reward it names.
    if (auto* stats = GetComponent<PlayerStats>()) stats->cash = SaturatingAdd(stats->cash, kRewardCash);
    if (auto* save = GetComponent<SaveData>()) {
        save->cash = SaturatingAdd(save->cash, kRewardCash);
        save->Save();
    }
    // Set even when neither component was found, so the pause between rewards holds regardless.
    rewardedAdPlaying = true;
    StartRoutine(RewardedAdTimer());
}

engine::Routine AdsManager::RewardedAdTimer() {
    co_await engine::WaitSeconds(kRewardedAdSeconds);
    rewardedAdPlaying = false;
}

void AdsManager::HandleRewardBasedVideoLeftApplication(engine::RewardBasedVideoAd*) {
    engine::Log::Info("ads", "HandleRewardBasedVideoLeftApplication event received");
}

void AdsManager::ShowBanner() {
    // A second banner replaces the first rather than leaving it on screen with no way to remove it.
    if (bannerView) bannerView->Destroy();
    bannerView = engine::AdsSystem::Of(gameObject().engine())
                     .sdk()
                     .CreateBanner(bannerId, engine::AdSize::Banner(), engine::AdPosition::Top);
}

void AdsManager::RemoveBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    // Clearing the pointer makes a second RemoveBanner return early and keeps ShowBanner from
    // destroying the same banner again.
    bannerView.reset();
}

}  // namespace game
