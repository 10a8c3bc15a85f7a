#pragma once
// WaterQuality: gives a water sheet the look of the player's graphics quality, every frame:
// reflective at high quality (qualityLevel 2), simple otherwise (any other value included).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class WaterSurface;
}

namespace game {

class SaveData;

class WaterQuality : public engine::Component {
public:
    // Replaced at start by the water sheet on this object.
    engine::Ref<engine::WaterSurface> mWater;

    static void Describe(engine::Schema<WaterQuality>& s);
    void Start() override;
    void Update() override;

    // The water's mode at a quality level.
    static int WaterModeAt(int qualityLevel);

private:
    engine::Ref<SaveData> saveData;  // of the object tagged "GameController", found at start
};

}  // namespace game
