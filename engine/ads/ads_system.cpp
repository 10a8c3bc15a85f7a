/*
 * Connects an ads SDK to the engine's frame. After a normal frame and after each held one, the
 * system asks the SDK whether it covers the screen and passes the answer to the engine as the
 * hold. Banner hit tests and drawing exist only for the local SDK; with another one installed,
 * Covers is false and Compose hands the game's list back.
 */
#include "engine/ads/ads_system.h"

#include "engine/ads/local_ads_sdk.h"
#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/ui/font_cache.h"

namespace engine {

// A null SDK becomes a local one with default settings, which are off, so sdk_ is never null and
// the other methods use it unchecked.
AdsSystem::AdsSystem(Engine& engine, std::unique_ptr<AdsSdk> sdk) : engine_(engine), sdk_(std::move(sdk)) {
    if (!sdk_) sdk_ = std::make_unique<LocalAdsSdk>(engine.mainThreadQueue(), AdsSettings{});
}

AdsSystem::~AdsSystem() = default;

AdsSystem& AdsSystem::Of(Engine& engine) {
    if (AdsSystem* s = engine.GetSystem<AdsSystem>()) return *s;
    return Install(engine, AdsSettings{});
}

AdsSystem& AdsSystem::Install(Engine& engine, const AdsSettings& settings) {
    return Install(engine, std::make_unique<LocalAdsSdk>(engine.mainThreadQueue(), settings));
}

// Replacing destroys the old SDK during the assignment, so references obtained earlier from sdk()
// or local() must not be used afterwards.
AdsSystem& AdsSystem::Install(Engine& engine, std::unique_ptr<AdsSdk> sdk) {
    if (AdsSystem* s = engine.GetSystem<AdsSystem>()) {
        // Replaced in place: other systems keep their order. Work still queued for the old SDK's
        // handlers finds them gone (AdEvent holds its handlers weakly).
        s->sdk_ = sdk ? std::move(sdk) : std::make_unique<LocalAdsSdk>(engine.mainThreadQueue(), AdsSettings{});
        return *s;
    }
    return *engine.AddSystem(std::make_unique<AdsSystem>(engine, std::move(sdk)));
}

AdsSdk& AdsSystem::Sdk() { return Of(Engine::current()).sdk(); }

LocalAdsSdk* AdsSystem::local() const { return dynamic_cast<LocalAdsSdk*>(sdk_.get()); }

void AdsSystem::OnEndOfFrame() { engine_.SetHeld(sdk_->coversScreen()); }

// Asks again after HeldFrame because that call may have closed the ad; this is what ends the hold.
void AdsSystem::OnHeldFrame(double realDelta) {
    sdk_->HeldFrame(realDelta);
    engine_.SetHeld(sdk_->coversScreen());
}

// Tests banners only; a full-screen ad is not reported here, since the game is held under it.
bool AdsSystem::Covers(Vector2 p) const {
    const LocalAdsSdk* sdk = local();
    if (!sdk) return false;
    for (const Rect& r : sdk->BannerRects(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())))
        if (r.Contains(p)) return true;
    return false;
}

// Draws into a copy, so the game's own list stays unchanged. The result points at composed_ and
// holds good until the next Compose.
const UiDrawList* AdsSystem::Compose(const UiDrawList* game, FontCache* fonts) {
    LocalAdsSdk* sdk = local();
    if (!sdk || !fonts || !sdk->drawsAnything()) return game;
    if (game) {
        composed_ = *game;
    } else {
        composed_.Clear();
    }
    sdk->Draw(composed_, *fonts, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The SDK's labels take their glyph coordinates from this cache, so the list has to name its
    // atlas, also when there was no game list to copy.
    composed_.font = &fonts->atlas();
    return &composed_;
}

}  // namespace engine
