#pragma once
// The physics layers the zombies use, and which of them meet.
//
//   8  the player's body              9  the player's aim volume
//   10 zombie sense and hit volumes   11 a zombie's living body (tagged "Enemy")
//   12 zombie body parts            13 the player's machete blade
//   14 a thrown grenade
//
// A zombie carries a large sight and a larger hearing sphere and two hit volumes, all looking for
// the player alone, and the aim volume looks for living zombies alone. Left to meet everything,
// every zombie's spheres would pair with every other zombie, every body part and the level's
// meshes in every physics step; so layer 10 meets only the player and layer 9 only living bodies.
// The blade cuts body parts and nothing else: layer 13 meets only layer 12. A grenade leaves the
// thrower's hand inside his own capsule: layer 14 does not meet the player.
// Pickups (ammunition, cash, health kits) are for the player alone as well and lie on layer 10;
// shots and the bot's sight pass through them as through the zombies' senses.
namespace game {

inline constexpr int kLayerPlayer = 8;
inline constexpr int kLayerAim = 9;
inline constexpr int kLayerEnemySenses = 10;
inline constexpr int kLayerEnemyBody = 11;
inline constexpr int kLayerEnemyParts = 12;
inline constexpr int kLayerPlayerBlade = 13;
inline constexpr int kLayerGrenade = 14;

// The bit of a layer in a ray cast's or an overlap's layer mask.
constexpr int LayerBit(int layer) { return 1 << layer; }

// Sets which layers meet for the zombies' volumes (process-wide, like a project setting).
void SetUpEnemyLayers();

}  // namespace game
