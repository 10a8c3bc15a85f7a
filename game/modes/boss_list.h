#pragma once
// BossList: the bosses of one arena wave, spawned in array order before the ordinary zombies. An
// empty list means the wave has no boss.
#include <vector>

#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace game {

struct BossList {
    std::vector<engine::TemplateRef> bossList;  // zombie templates

    static void Describe(engine::Schema<BossList>& s);
};

}  // namespace game
