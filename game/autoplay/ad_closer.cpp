/*
 * Taps an ad's close control over two calls, queuing the touch down in one and the touch up in the
 * next.
 */
#include "game/autoplay/ad_closer.h"

#include "engine/ads/ads_system.h"
#include "engine/ads/local_ads_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/platform/application.h"

namespace game {

bool AdCloser::Step(engine::Engine& engine) {
    const auto* system = engine.GetSystem<engine::AdsSystem>();
    engine::LocalAdsSdk* sdk = system ? system->local() : nullptr;
    const auto close = engine::LocalAdsSdk::LayoutFor(static_cast<float>(engine::Screen::width()),
                                                      static_cast<float>(engine::Screen::height()))
                           .close.center();
    // The release comes before the early return, so the finger is lifted even if the ad has gone.
    if (down_) {
        engine::Input::QueueTouchUp(kFinger, close);
        down_ = false;
    }
    if (!sdk || !sdk->coversScreen()) return false;
    if (sdk->closeShown()) {
        engine::Input::QueueTouchDown(kFinger, close);
        down_ = true;
        // Counts taps begun, so an ad needing two taps counts twice.
        ++closed_;
    }
    return true;
}

}  // namespace game
