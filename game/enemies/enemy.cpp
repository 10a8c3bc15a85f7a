#include "game/enemies/enemy.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace game {

void Enemy::Describe(engine::Schema<Enemy>& s) {
    s.Field("target", &Enemy::target)
        .Field("toughForBullets", &Enemy::toughForBullets)
        .Field("facingAngle", &Enemy::facingAngle)
        .Range(0, 180)
        .Field("hasRootMotion", &Enemy::hasRootMotion)
        .Field("hasJumpAttack", &Enemy::hasJumpAttack)
        .Field("canJumpAttack", &Enemy::canJumpAttack)
        .Field("jumpAttackDistance", &Enemy::jumpAttackDistance)
        .Field("jumpAttackTimeLimit", &Enemy::jumpAttackTimeLimit)
        .Range(0, 1e6)
        .Field("hasCharge", &Enemy::hasCharge)
        .Field("chargeSpeed", &Enemy::chargeSpeed)
        .Range(0, 1e3)
        .Field("normalSpeed", &Enemy::normalSpeed)
        .Range(0, 1e3)
        .Field("areaAttackPower", &Enemy::areaAttackPower)
        .Range(0, 1e6)
        .Field("combo", &Enemy::combo)
        .Range(0, 1)
        .Field("maxHealth", &Enemy::maxHealth)
        .Range(1, 1e9)
        .Field("stopDistance", &Enemy::stopDistance)
        .Range(0, 1e3)
        .Field("attackDistance", &Enemy::attackDistance)
        .Range(0, 1e3)
        .Field("walker", &Enemy::walker)
        .Field("minimapIcon", &Enemy::minimapIcon)
        .Field("weapon1", &Enemy::weapon1)
        .Field("weapon2", &Enemy::weapon2)
        .Field("groundHitParticle", &Enemy::groundHitParticle)
        .Field("vomitParticle", &Enemy::vomitParticle)
        .Field("vomitSpawnPoint", &Enemy::vomitSpawnPoint)
        .Field("characterCollider", &Enemy::characterCollider)
        .Field("normalSound1", &Enemy::normalSound1)
        .Field("normalSound2", &Enemy::normalSound2)
        .Field("attackSound1", &Enemy::attackSound1)
        .Field("attackSound2", &Enemy::attackSound2)
        .Field("bloodSound", &Enemy::bloodSound)
        .Field("areaHitSound", &Enemy::areaHitSound)
        .Field("chargeSound", &Enemy::chargeSound)
        .Field("bloodSource", &Enemy::bloodSource)
        .Method("AgentChase", &Enemy::AgentChase)
        .Method("PlaySound", &Enemy::PlaySound)
        .Method("TakeHit", &Enemy::TakeHit)
        .Method("EndAttack", &Enemy::EndAttack)
        .Method("EndTakeHit", &Enemy::EndTakeHit)
        .Method("CanHitTrue", &Enemy::CanHitTrue)
        .Method("CanHitFalse", &Enemy::CanHitFalse)
        .Method("CanThrowTrue", &Enemy::CanThrowTrue)
        .Method("CanThrowFalse", &Enemy::CanThrowFalse)
        .Method("AttackWeapon1", &Enemy::AttackWeapon1)
        .Method("AttackWeapon2", &Enemy::AttackWeapon2)
        .Method("PlayAttackSound", &Enemy::PlayAttackSound)
        .Method("PlayAttackSound2", &Enemy::PlayAttackSound2)
        .Method("ChargeSound", &Enemy::ChargeSound)
        .Method("AreaHit", &Enemy::AreaHit)
        .Method("VomitAttack", &Enemy::VomitAttack)
        .Method("JumpAttackDelay", &Enemy::JumpAttackDelay)
        .Method("JumpForward", &Enemy::JumpForward);
}

engine::NavMeshAgent* Enemy::agent() const { return mNavMeshAgent.get(); }

void Enemy::Start() {}
void Enemy::Update() {}
engine::Routine Enemy::AgentChase() { co_return; }
bool Enemy::RandomPoint(const engine::Vector3&, engine::Vector3& result) {
    result = {0, 0, 0};
    return false;
}
engine::Routine Enemy::PlaySound() { co_return; }
void Enemy::TakeHit() {}
void Enemy::EndAttack() {}
void Enemy::EndTakeHit() {}
void Enemy::AttackWeapon1() {}
void Enemy::AttackWeapon2() {}
void Enemy::PlayAttackSound() {}
void Enemy::PlayAttackSound2() {}
void Enemy::ChargeSound() {}
void Enemy::AreaHit() {}
engine::Routine Enemy::VomitAttack() { co_return; }
engine::Routine Enemy::JumpAttackDelay() { co_return; }
engine::Routine Enemy::JumpForward() { co_return; }
void Enemy::SetState(int) {}
void Enemy::SetStopped(bool) {}
void Enemy::SetWeaponActive(const engine::Ref<engine::GameObject>&, bool) {}

}  // namespace game
