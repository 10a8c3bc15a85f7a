#pragma once
// The ads module in the frame: owns the running game's ads SDK, holds the game while one of its
// ads covers the screen (engine.h, "Held frames") and hands held frames to it, and lays the SDK's
// own drawing (banners, overlays) over the game's UI when it draws any.
//
// The hold follows the SDK: an ad shown during a frame holds the game from the next frame on; the
// frame after the ad is closed runs the game again.
#include <memory>

#include "engine/ads/ads_sdk.h"
#include "engine/ads/ads_settings.h"
#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Engine;
class FontCache;
class LocalAdsSdk;

class AdsSystem final : public EngineSystem {
public:
    AdsSystem(Engine& engine, std::unique_ptr<AdsSdk> sdk);
    ~AdsSystem() override;

    // The engine's ads system; installed with ads off (a LocalAdsSdk that never fills) on first use.
    static AdsSystem& Of(Engine& engine);
    // Installs the local SDK with these settings (replacing the SDK of a system installed before:
    // do it before anything holds one of its ads).
    static AdsSystem& Install(Engine& engine, const AdsSettings& settings);
    // Installs any SDK (tests install a recording one).
    static AdsSystem& Install(Engine& engine, std::unique_ptr<AdsSdk> sdk);
    // The current engine's SDK.
    static AdsSdk& Sdk();

    AdsSdk& sdk() { return *sdk_; }
    // The local SDK, or null when another one is installed.
    LocalAdsSdk* local() const;

    void OnEndOfFrame() override;
    void OnHeldFrame(double realDeltaSeconds) override;

    // True where the SDK's drawing (a banner) covers the game's UI at this screen position.
    bool Covers(Vector2 screenPosition) const;
    // The game's UI with the SDK's drawing on top (the game's list itself when it draws nothing).
    const UiDrawList* Compose(const UiDrawList* game, FontCache* fonts);

private:
    Engine& engine_;
    std::unique_ptr<AdsSdk> sdk_;
    UiDrawList composed_;
};

}  // namespace engine
