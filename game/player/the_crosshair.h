#pragma once
// TheCrosshair: four HUD arms that move apart while the player walks or fires and close at rest.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class RectTransform;
}

namespace game {

class TheCrosshair : public engine::Component {
public:
    float height = 10;                // unused by the game
    float width = 2;                  // unused by the game
    float defaultSpread = 10;         // HUD units from the centre to each arm at rest, >= 0
    engine::Color color{1, 1, 1, 1};  // unused by the game; the arms' images carry their colour
    bool resizeable = false;          // the spread follows the walking and firing state
    float resizedSpread = 20;         // widest spread, HUD units; set every frame by the weapon controller
    float resizeSpeed = 3;            // blend rate of the spread, per second, >= 0
    engine::Ref<engine::RectTransform> LeftCrosshair;
    engine::Ref<engine::RectTransform> RightCrosshair;
    engine::Ref<engine::RectTransform> UpCrosshair;
    engine::Ref<engine::RectTransform> DownCrosshair;
    float spread = 0;  // current spread, HUD units

    static void Describe(engine::Schema<TheCrosshair>& s);
    void Awake() override;
    void Update() override;

    void SetRisizing(bool state) { resizing = state; }
    bool isResizing() const { return resizing; }

    // Written directly by the shot and the end of firing, as well as through SetRisizing.
    bool resizing = false;
};

}  // namespace game
