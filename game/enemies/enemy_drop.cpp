/*
 * Polls the zombie's Die each frame and, once death is set, rolls the pickups and creates them
 * above the body. DropItem marks the drop as done itself, so a call by name before the death also
 * uses it up.
 */
#include "game/enemies/enemy_drop.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/enemies/die.h"

namespace game {

void EnemyDrop::Describe(engine::Schema<EnemyDrop>& s) {
    s.Field("ammoDrop", &EnemyDrop::ammoDrop)
        .Field("cashDrop", &EnemyDrop::cashDrop)
        .Field("cashDropChance", &EnemyDrop::cashDropChance)
        .Range(0, 100)
        .Field("ammoDropChance", &EnemyDrop::ammoDropChance)
        .Range(0, 100)
        .Field("dropped", &EnemyDrop::dropped)
        .Method("DropItem", &EnemyDrop::DropItem);
}

void EnemyDrop::Start() { die = GetComponent<Die>(); }

void EnemyDrop::Update() {
    if (dropped) return;
    if (Die* d = die.get(); d && d->death) DropItem();
}

void EnemyDrop::DropItem() {
    // Both rolls are drawn every time, the ammunition's first, so a seed repeats the same drops.
    const int a = engine::Random::Range(0, 100);
    const int b = engine::Random::Range(0, 100);
    const engine::Vector3 at = transform().position();
    if (a <= ammoDropChance && ammoDrop)
        engine::Instantiate(ammoDrop, at + engine::Vector3(0, 0.5f, 0), engine::Quaternion(1, 0, 0, 0));
    // Starts half a metre above the ammunition, so the two do not appear in the same spot. An
    // empty template drops nothing, though its roll was still drawn.
    if (b <= cashDropChance && cashDrop)
        engine::Instantiate(cashDrop, at + engine::Vector3(0, 1, 0), engine::Quaternion(1, 0, 0, 0));
    dropped = true;
}

}  // namespace game
