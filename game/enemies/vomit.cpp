#include "game/enemies/vomit.h"

namespace game {

void Vomit::Describe(engine::Schema<Vomit>&) {}
void Vomit::Start() {}
void Vomit::Update() {}

}  // namespace game
