#include "game/enemies/random_cloth.h"

#include "engine/core/random.h"

namespace game {

void RandomCloth::Describe(engine::Schema<RandomCloth>& s) { s.Field("cloth", &RandomCloth::cloth); }

void RandomCloth::Start() {
    for (auto& piece : cloth) {
        const bool worn = engine::Random::Range(0, 2) == 0;  // drawn for every piece, present or not
        if (engine::GameObject* g = piece.get()) g->SetActive(worn);
    }
}

}  // namespace game
