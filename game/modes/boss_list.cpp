/*
 * Describes a wave's boss list to the schema, with templates required to carry Enemy.
 */
#include "game/modes/boss_list.h"

namespace game {

void BossList::Describe(engine::Schema<BossList>& s) {
    s.Field("bossList", &BossList::bossList).TemplatesCarry("Enemy");
}

}  // namespace game
