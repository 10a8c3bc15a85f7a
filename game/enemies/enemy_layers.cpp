/*
 * Fills the physics collision table so that three layers each meet one partner layer.
 */
#include "game/enemies/enemy_layers.h"

#include "engine/physics/physics.h"

namespace game {

void SetUpEnemyLayers() {
    for (int layer = 0; layer < 32; ++layer) {
        // The last argument is the ignore flag, so only the named partner passes false.
        engine::Physics::IgnoreLayerCollision(kLayerEnemySenses, layer, layer != kLayerPlayer);
        engine::Physics::IgnoreLayerCollision(kLayerAim, layer, layer != kLayerEnemyBody);
        engine::Physics::IgnoreLayerCollision(kLayerPlayerBlade, layer, layer != kLayerEnemyParts);
    }
    engine::Physics::IgnoreLayerCollision(kLayerGrenade, kLayerPlayer, true);
}

}  // namespace game
