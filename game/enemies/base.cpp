/*
 * Resolves a body part's baseParent on each call, so a hit on the part can reach its Enemy.
 */
#include "game/enemies/base.h"

#include "game/enemies/enemy.h"

namespace game {

void Base::Describe(engine::Schema<Base>& s) { s.Field("baseParent", &Base::baseParent); }

Enemy* Base::enemy() const {
    engine::GameObject* root = baseParent.get();
    return root ? root->GetComponent<Enemy>() : nullptr;
}

}  // namespace game
