/*
 * Stands in for a real ads SDK by writing requests into one ordered list of text lines and keeping
 * the ad objects it hands out. Interstitials and the single video hold a reference back to the SDK
 * and add to that list, so the order of calls across different ads can be checked. Tests set the
 * loaded flags by hand and read the counters afterwards. Video events pass through the engine's
 * main thread queue, so a frame has to be stepped before their handlers run.
 */
#pragma once
// An ads SDK that records every call and fills nothing by itself: a test says when an ad is
// loaded and raises the video's events (from a thread of its own, as a phone SDK does).
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/core/time.h"

namespace test {

class RecordingSdk final : public engine::AdsSdk {
public:
    // Must not be used after the SDK is gone, as it writes to the SDK's list through a plain
    // reference.
    struct Interstitial final : engine::InterstitialAd {
        Interstitial(RecordingSdk& s, std::string id) : sdk(s), unit(std::move(id)) {}
        const std::string& adUnitId() const override { return unit; }
        void LoadAd(const engine::AdRequest&) override {
            ++loads;
            sdk.calls.push_back("interstitial.Load " + unit);
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            // The line is written before the flag is cleared, so it tells the state at the moment
            // of the call, as in "interstitial.Show test/interstitial unloaded".
            sdk.calls.push_back(std::string("interstitial.Show ") + unit + (loaded ? " loaded" : " unloaded"));
            // A Show without a loaded ad is logged but not counted. Showing spends the ad, so a
            // second Show in a row counts nothing.
            if (loaded) ++shows;
            loaded = false;
        }
        RecordingSdk& sdk;
        std::string unit;
        bool loaded = false;
        int loads = 0;
        int shows = 0;
        double createdAt = 0;  // game seconds
    };

    struct Video final : engine::RewardBasedVideoAd {
        Video(RecordingSdk& s, engine::MainThreadQueue& q) : RewardBasedVideoAd(q), sdk(s) {}
        void LoadAd(const engine::AdRequest&, const std::string& id) override {
            ++loads;
            sdk.calls.push_back("video.Load " + id);
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            // Unlike the interstitial, this counts every call, loaded or not, so zero shows means
            // Show was never called.
            ++shows;
            sdk.calls.push_back("video.Show");
            loaded = false;
        }
        // As a phone SDK does: from its own thread; the handlers run at the next frame's drain.
        void CompleteFromSdkThread() {
            // The join means the event has been raised by the time this returns, so one step
            // afterwards is enough. The 7 is not the payout: the manager's tests expect 100 cash
            // for it.
            std::thread([this] { OnAdRewarded.Raise(this, engine::AdReward{"coins", 7}); }).join();
        }
        void LeaveFromSdkThread() {
            std::thread([this] { OnAdLeavingApplication.Raise(this); }).join();
        }
        RecordingSdk& sdk;
        bool loaded = false;
        int loads = 0;
        int shows = 0;
    };

    // Has no link to the SDK, so loads and destruction appear only in its own fields and not in
    // the call list.
    struct Banner final : engine::BannerView {
        Banner(std::string id, engine::AdSize s, engine::AdPosition p) : unit(std::move(id)), sz(s), pos(p) {}
        const std::string& adUnitId() const override { return unit; }
        engine::AdSize size() const override { return sz; }
        engine::AdPosition position() const override { return pos; }
        void LoadAd(const engine::AdRequest&) override { ++loads; }
        void Destroy() override { destroyed = true; }
        std::string unit;
        engine::AdSize sz;
        engine::AdPosition pos;
        int loads = 0;
        bool destroyed = false;
    };

    // The video only stores the reference to this object here, which is fine while the SDK is
    // still being built.
    explicit RecordingSdk(engine::MainThreadQueue& queue) : video(*this, queue) {}

    const char* name() const override { return "recording"; }
    void Initialize(const std::string& appId) override { calls.push_back("Initialize " + appId); }
    engine::RewardBasedVideoAd& RewardBasedVideo() override { return video; }
    std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& id) override {
        calls.push_back("CreateInterstitial " + id);
        auto i = std::make_shared<Interstitial>(*this, id);
        // Taken from the game clock, so tests can measure how long after a scene load the request
        // came.
        i->createdAt = engine::Time::timeAsDouble;
        // The shared pointer kept here lets a test inspect an ad even after the game has dropped
        // it. The index is the order of creation.
        interstitials.push_back(i);
        return i;
    }
    std::shared_ptr<engine::BannerView> CreateBanner(const std::string& id, engine::AdSize size,
                                                     engine::AdPosition position) override {
        calls.push_back("CreateBanner " + id);
        auto b = std::make_shared<Banner>(id, size, position);
        banners.push_back(b);
        return b;
    }

    std::vector<std::string> calls;
    Video video;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::vector<std::shared_ptr<Banner>> banners;
};

}  // namespace test
