/*
 * Waits out the delay in a routine, then zeroes the health of the zombies the tag search finds at
 * that moment; ones spawned later keep theirs.
 */
#include "game/enemies/kill_zombies.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/enemies/enemy.h"

namespace game {

void KillZombies::Describe(engine::Schema<KillZombies>& s) { s.Field("delay", &KillZombies::delay).Range(0, 1e4); }

void KillZombies::Start() { StartRoutine(Kill()); }

engine::Routine KillZombies::Kill() {
    co_await engine::WaitSeconds(delay);
    for (engine::GameObject* z : engine::FindObjectsWithTag("Enemy"))
        if (auto* e = z->GetComponent<Enemy>()) e->curHealth = 0;
}

}  // namespace game
