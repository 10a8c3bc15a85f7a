#include "game/settings/disable_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void DisableRenderer::Describe(engine::Schema<DisableRenderer>&) {}

void DisableRenderer::Start() {
    // Every mesh on the object itself (a marker drawn with two pieces is hidden whole), none below it.
    for (engine::MeshRenderer* r : gameObject().GetComponents<engine::MeshRenderer>()) r->SetEnabled(false);
}

}  // namespace game
