#pragma once
// Every zombie kind's animator controller, assets/controllers/zombie.json: the values of its
// integer parameter "state" (one state each; no code sets 2). The kinds differ by override set
// only. `shamble --validate` holds these names and numbers against the file.
#include "game/animator_names.h"

namespace game {

inline constexpr const char* kZombieController = "zombie";
inline constexpr const char* kZombieStateParameter = "state";

enum class ZombieState : int {
    Idle = 0,
    Walk = 1,
    AttackA = 3,
    AttackB = 4,
    HitReaction = 5,
    Charge = 6,
};

inline constexpr AnimatorName kZombieStateNames[] = {
    {"Idle", static_cast<int>(ZombieState::Idle)},
    {"Walk", static_cast<int>(ZombieState::Walk)},
    {"AttackA", static_cast<int>(ZombieState::AttackA)},
    {"AttackB", static_cast<int>(ZombieState::AttackB)},
    {"HitReaction", static_cast<int>(ZombieState::HitReaction)},
    {"Charge", static_cast<int>(ZombieState::Charge)},
};

}  // namespace game
