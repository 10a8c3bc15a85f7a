#pragma once
// The player's arms as the animator controller assets/controllers/player.json has them: the
// values of its integer parameter "state" in the base layer, and its layers, whose weights the
// weapon controller sets. `shamble --validate` holds these names and numbers against the file.
#include "engine/animation/animator.h"
#include "game/animator_names.h"

namespace game {

inline constexpr const char* kPlayerController = "player";
inline constexpr const char* kPlayerStateParameter = "state";

enum class PlayerState : int {
    Ready = 0,
    Fire = 1,
    Reload = 2,
    Dead = 3,
    ThrowGrenade = 4,
    MeleeAttack = 5,
    MeleeChargeAttack = 6,
};

enum class PlayerLayer : int {
    Base = 0,
    HitReaction = 1,   // additive, entered on "takeHit" 1
    WeaponSwitch = 2,  // entered on "weaponChange"
};

// The controller's state and layer of each name.
inline constexpr AnimatorName kPlayerStateNames[] = {
    {"Ready", static_cast<int>(PlayerState::Ready)},
    {"Fire", static_cast<int>(PlayerState::Fire)},
    {"Reload", static_cast<int>(PlayerState::Reload)},
    {"Dead", static_cast<int>(PlayerState::Dead)},
    {"ThrowGrenade", static_cast<int>(PlayerState::ThrowGrenade)},
    {"MeleeAttack", static_cast<int>(PlayerState::MeleeAttack)},
    {"MeleeChargeAttack", static_cast<int>(PlayerState::MeleeChargeAttack)},
};
inline constexpr AnimatorName kPlayerLayerNames[] = {
    {"Base", static_cast<int>(PlayerLayer::Base)},
    {"HitReaction", static_cast<int>(PlayerLayer::HitReaction)},
    {"WeaponSwitch", static_cast<int>(PlayerLayer::WeaponSwitch)},
};

inline void SetPlayerState(engine::Animator& a, PlayerState s) {
    a.SetInteger(kPlayerStateParameter, static_cast<int>(s));
}
inline void SetPlayerLayerWeight(engine::Animator& a, PlayerLayer layer, float weight) {
    a.SetLayerWeight(static_cast<int>(layer), weight);
}

}  // namespace game
