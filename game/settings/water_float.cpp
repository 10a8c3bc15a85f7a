/*
 * Raises the object to WaterHeight on each update when it is lower; at 15.5 a height of 14 becomes
 * 15.5, while 16 is left alone.
 */
#include "game/settings/water_float.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void WaterFloat::Describe(engine::Schema<WaterFloat>& s) { s.Field("WaterHeight", &WaterFloat::WaterHeight); }

void WaterFloat::Update() {
    engine::Transform& t = transform();
    const engine::Vector3 p = t.position();
    if (p.y < WaterHeight) t.SetPosition({p.x, WaterHeight, p.z});
}

}  // namespace game
