/*
 * Finds the player at start and drains his health each frame he is near.
 */
#include "game/enemies/vomit.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/player/player_health.h"

namespace game {

void Vomit::Describe(engine::Schema<Vomit>&) {}

void Vomit::Start() { target = engine::FindWithTag("Player"); }

void Vomit::Update() {
    engine::GameObject* player = target.get();
    if (!player) return;
    // Scaled by frame time: a frame of 0.02 seconds takes 0.2 health.
    if (glm::length(player->transform().position() - transform().position()) < 4)
        if (PlayerHealth* ph = player->GetComponent<PlayerHealth>()) ph->curHealth -= 10 * engine::Time::deltaTime;
}

}  // namespace game
