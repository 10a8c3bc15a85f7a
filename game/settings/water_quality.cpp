/*
 * Copies the quality level in the save record onto the water sheet's mode. Start finds both ends
 * once, and Update then reads the level anew each frame, so nothing has to announce a change.
 */
#include "game/settings/water_quality.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/water_surface.h"
#include "game/state/save_data.h"

namespace game {

void WaterQuality::Describe(engine::Schema<WaterQuality>& s) { s.Field("mWater", &WaterQuality::mWater); }

int WaterQuality::WaterModeAt(int qualityLevel) {
    return qualityLevel == 2 ? engine::WaterSurface::kReflective : engine::WaterSurface::kSimple;
}

void WaterQuality::Start() {
    mWater = gameObject().GetComponent<engine::WaterSurface>();
    if (engine::GameObject* controller = engine::FindWithTag("GameController"))
        saveData = controller->GetComponent<SaveData>();
}

void WaterQuality::Update() {
    SaveData* save = saveData.get();
    engine::WaterSurface* water = mWater.get();
    // Without a record or a water sheet the mode stays as it was.
    if (!save || !water) return;
    water->mode = WaterModeAt(save->qualityLevel);
}

}  // namespace game
