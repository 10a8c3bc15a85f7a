/*
 * Eases one spread value towards a wide or a resting distance and places four HUD arms at that
 * distance. Other code steers it through the resizing flag; Update reads the flag once a frame.
 */
#include "game/player/the_crosshair.h"

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace game {

void TheCrosshair::Describe(engine::Schema<TheCrosshair>& s) {
    s.Field("height", &TheCrosshair::height)
        .Field("width", &TheCrosshair::width)
        .Field("defaultSpread", &TheCrosshair::defaultSpread)
        .Field("color", &TheCrosshair::color)
        .Field("resizeable", &TheCrosshair::resizeable)
        .Field("resizedSpread", &TheCrosshair::resizedSpread)
        .Field("resizeSpeed", &TheCrosshair::resizeSpeed)
        .Field("LeftCrosshair", &TheCrosshair::LeftCrosshair)
        .Field("RightCrosshair", &TheCrosshair::RightCrosshair)
        .Field("UpCrosshair", &TheCrosshair::UpCrosshair)
        .Field("DownCrosshair", &TheCrosshair::DownCrosshair)
        .Method("SetRisizing", &TheCrosshair::SetRisizing);
}

// Without this the spread would begin at 0, and with resizeable off Update would leave it there.
void TheCrosshair::Awake() { spread = defaultSpread; }

void TheCrosshair::Update() {
    if (resizeable) {
        const float target = resizing ? resizedSpread : defaultSpread;
        // From 10 towards 20 at resizeSpeed 3 and a 0.02 s frame, the step is 10 * 0.06, giving
        // 10.6.
        spread += (target - spread) * engine::math::Clamp01(resizeSpeed * engine::Time::deltaTime);
        // The bounds assume defaultSpread <= resizedSpread. When resizedSpread drops below the
        // current spread, the arms jump in at once instead of easing.
        if (spread < defaultSpread) spread = defaultSpread;
        else if (spread > resizedSpread) spread = resizedSpread;
    }
    // An arm that is not set is skipped, so a crosshair may have fewer than four.
    auto place = [](const engine::Ref<engine::RectTransform>& arm, engine::Vector2 p) {
        if (engine::RectTransform* rt = arm.get()) rt->anchoredPosition = p;
    };
    place(LeftCrosshair, {spread, 0});
    place(RightCrosshair, {-spread, 0});
    place(UpCrosshair, {0, spread});
    place(DownCrosshair, {0, -spread});
}

}  // namespace game
