#pragma once
// The object tagged "Player", looked up once a frame for all zombies. The tag search walks the
// whole scene tree, and a hundred zombies asking every frame (the chase's distance check, the
// hearing volumes) made it a large share of the frame; the player is neither made nor destroyed
// in the middle of a frame, so the answer is the same as asking each time.
#include "engine/core/game_object.h"

namespace game {

engine::GameObject* PlayerThisFrame();

class WeaponController;
// The WeaponController of PlayerThisFrame(), found once a frame too (the hearing volumes ask).
WeaponController* PlayerWeaponsThisFrame();

}  // namespace game
