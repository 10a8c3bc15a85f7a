/*
 * Runs a zombie as a set of flags that Update reads and rewrites every frame, with a few routines
 * beside it. Update first turns last frame's flags into an animator state, then works out new ones
 * from the agent's remaining path, so a decision to walk or charge shows one frame later.
 * AgentChase and its helper RandomPoint set the destination, and the pathAvailable flag raised
 * there gates both walking and attacking. Attacks and hit reactions begin in code but end through
 * EndAttack and EndTakeHit, called by the animation clips. Start has to run first, because it
 * fetches the components and stores the speed that the rest relies on.
 */
#include "game/enemies/enemy.h"

#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_path.h"
#include "engine/physics/collider.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy_level.h"
#include "game/enemies/enemy_weapon.h"
#include "game/enemies/player_lookup.h"
#include "game/modes/mission_controller.h"
#include "game/player/player_health.h"
#include "game/state/menu_buttons.h"

namespace game {

// Each Range limits the field named just before it: facingAngle to 0..180, combo to 0..1. Working
// flags such as attacking and pathAvailable are left out, and so is curHealth, which Start fills
// from maxHealth.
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

namespace {

using engine::NavMeshPathStatus;
using engine::Vector3;

// Beyond this straight-line distance from the player every zombie hurries at kFarSpeed.
constexpr float kFarDistance = 50;
constexpr float kFarSpeed = 5;
// A charge is armed at this path distance or farther and starts within it.
constexpr float kChargeDistance = 10;
// Die shows the body parts within this distance of the player.
constexpr float kCloseDistance = 10;
// The jump window of leapers, in metres of remaining path, and their stopping distances.
constexpr float kJumpMin = 3.3f;
constexpr float kJumpMax = 6;
// Lies inside the 3.3 to 6 window, so a leaper that is ready halts where its jump is allowed.
// While cooling down it closes in to 3.3 instead.
constexpr float kJumpReadyStop = 5;
constexpr float kJumpCoolingStop = 3.3f;
// Seconds between two looks for a path to the target.
constexpr double kChaseInterval = 0.5;

}  // namespace

void Enemy::Start() {
    anim = GetComponent<engine::Animator>();
    mNavMeshAgent = GetComponent<engine::NavMeshAgent>();
    aSource = GetComponent<engine::AudioSource>();
    curHealth = maxHealth;
    // A wave's zombies spawn in one frame, and re-planning all together would put the whole
    // horde's path searches into every 30th frame: each keeps its own phase of the half second.
    chasePhase_ = engine::Random::Range(0.f, static_cast<float>(kChaseInterval));
    StartRoutine(AgentChase());
    StartRoutine(PlaySound());
    TakeMissionLevel();
    // Read after the mission level is applied, so a normalSpeed changed there would be kept.
    // Update later overwrites normalSpeed and needs this copy to return to.
    startSpeed = normalSpeed;
}

// In a mission every zombie of it, placed in the scene or spawned by a trigger, fights at the
// mission's level from the controller's table. The level is applied here rather than left to
// EnemyLevel's own start, so the result does not hang on which of the two components starts first:
// whichever it is, the mission's level is the one the health follows (a trigger spawner's level,
// written at spawn time before either starts, is replaced; the content keeps the two equal).
void Enemy::TakeMissionLevel() {
    engine::GameObject* menu = engine::FindWithTag("CanvasMenu");
    auto* mb = menu ? menu->GetComponent<MenuButtons>() : nullptr;
    if (!mb || mb->loadedLevelNum < 1) return;  // the arena spawner sets the level itself
    engine::GameObject* mcObject = engine::FindWithTag("MissionController");
    auto* mc = mcObject ? mcObject->GetComponent<MissionController>() : nullptr;
    auto* level = GetComponent<EnemyLevel>();
    if (!mc || !level) return;
    // Turns a level number into a table index: with loadedLevelNum 7 and decreaseNum 4 the index
    // is 2, the third entry. An index outside the table leaves the zombie's own level in place.
    const int i = mb->loadedLevelNum - mc->decreaseNum - 1;
    if (i < 0 || i >= static_cast<int>(mc->zombieLevel.size())) return;
    level->zombieLevel = mc->zombieLevel[static_cast<size_t>(i)];
    level->SetValues();
}

void Enemy::SetState(ZombieState value) {
    if (engine::Animator* a = anim.get()) a->SetInteger(kZombieStateParameter, static_cast<int>(value));
}

void Enemy::SetStopped(bool stopped) {
    if (engine::NavMeshAgent* a = mNavMeshAgent.get()) a->isStopped = stopped;
}

void Enemy::SetWeaponActive(const engine::Ref<engine::GameObject>& volume, bool active) {
    if (engine::GameObject* v = volume.get())
        if (EnemyWeapon* w = v->GetComponent<EnemyWeapon>()) w->weaponIsActive = active;
}

void Enemy::Update() {
    engine::NavMeshAgent* nav = mNavMeshAgent.get();
    engine::Transform& self = transform();

    // 1. The dead hold still until Die removes them.
    if (curHealth < 0) curHealth = 0;
    // The clamp above lets one test catch overkill: health 20 hit for 50 is -30, then 0. The block
    // repeats every frame, so an agent released by a late EndTakeHit event is stopped again.
    if (curHealth == 0) {
        SetStopped(true);
        if (engine::Collider* c = characterCollider.get()) c->SetEnabled(false);
        if (engine::AudioSource* a = aSource.get()) a->volume = 0;
        if (engine::GameObject* icon = minimapIcon.get()) icon->SetActive(false);
        return;
    }

    // 2. The animation follows last frame's flags; attacks and hit reactions own the parameter.
    if (!takeHit) {
        // An attack outranks a charge, and a charge outranks walking. The attack branch only holds
        // the agent, since step 12 already set the animator state when it chose the blow.
        if (attacking) {
            SetStopped(true);
        } else if (charging) {
            SetState(ZombieState::Charge);
            SetStopped(false);
        } else if (walking) {
            SetState(ZombieState::Walk);
            SetStopped(false);
        } else {
            SetState(ZombieState::Idle);
        }
    }

    // 3.
    const Vector3 here = self.position();
    // With -1 both later tests fall the quiet way: closeToPlayer becomes false and step 5 picks
    // startSpeed.
    float playerDistance = -1;  // unknown without a player
    if (engine::GameObject* player = PlayerThisFrame())
        playerDistance = glm::length(player->transform().position() - here);
    if (!die_) die_ = GetComponent<Die>();
    if (Die* die = die_.get()) die->closeToPlayer = playerDistance >= 0 && playerDistance <= kCloseDistance;

    // 4.
    if (!takeHit && !attacking && pathAvailable) walking = true;

    // Sampled once for steps 5 and 6, which wait while a path is being computed; step 9 asks again
    // after its own path test.
    const bool pending = nav && nav->pathPending();
    const float remaining = nav ? nav->remainingDistance() : 0;

    // 5.
    if (!pending) normalSpeed = playerDistance > kFarDistance ? kFarSpeed : startSpeed;

    // 6.
    if (nav && !pending && remaining <= nav->stoppingDistance) {
        // Step 4 has just raised walking for any zombie free to act, so step 12 can pass only in a
        // frame that clears it here. Arrival within the stopping distance is therefore a condition
        // of every attack.
        walking = false;
        const Vector3 v = nav->velocity();
        if (!nav->hasPath() || (v.x == 0 && v.y == 0 && v.z == 0)) nav->isStopped = true;
    }

    // 7, 8.
    engine::GameObject* tgt = target.get();
    // Without a target, facing keeps its last value. The angle is measured to either side, so 70
    // accepts a cone of 140 degrees.
    if (tgt) {
        const Vector3 toTarget = tgt->transform().position() - here;
        facing = engine::math::Angle(self.forward(), toTarget) < facingAngle;
    }
    // Takes effect in step 6 of the next frame. A zombie 0.8 m from the end of its path with
    // stopDistance 1 halts if it faces the target; otherwise the limit is 0.5 and it keeps
    // walking, which lets it turn before it attacks.
    if (nav) nav->stoppingDistance = facing ? stopDistance : 0.5f;

    // 9. Speed and charging from a fresh path test; the destination is the chase routine's.
    if (tgt && nav) {
        const NavMeshPathStatus status = nav->CalculatePathStatus(tgt->transform().position());
        if (!nav->pathPending()) {
            if (status != NavMeshPathStatus::PathComplete) {
                charging = false;
                nav->speed = normalSpeed;
            } else {
                const float d = nav->remainingDistance();
                // Arming needs distance, so each charge must be earned again. At 14 m canCharge is
                // set, at 9 m the charge starts and clears it, and the next one has to wait until
                // the path is 10 m or longer once more.
                if (d >= kChargeDistance && !attacking) canCharge = true;
                // When neither this branch nor the next is taken, flag and speed stay as they are.
                // That keeps a running charge at chargeSpeed until an attack, a path longer than
                // 10 m or an incomplete path ends it.
                if (d > kChargeDistance || attacking) {
                    charging = false;
                    nav->speed = normalSpeed;
                } else if (hasCharge && canCharge) {
                    canCharge = false;
                    charging = true;
                    nav->speed = chargeSpeed;
                }
            }
        }
    }

    // 10.
    if (hasJumpAttack) stopDistance = canJumpAttack ? kJumpReadyStop : kJumpCoolingStop;

    // 11. The jump's push: forward at 4 m/s, turning to the target.
    if (moveForward && nav && nav->remainingDistance() > 2) {
        const float dt = engine::Time::deltaTime;
        // Moves the transform directly, 0.08 m in a frame of 0.02 s. The push pauses once 2 m or
        // less of path remain, which keeps the leaper from being driven through its target.
        self.SetPosition(self.position() + self.forward() * (4 * dt));
        if (tgt) {
            Vector3 v = tgt->transform().position() - self.position();
            // Dropping the height keeps the body upright while it turns; the length test below
            // avoids building a rotation from a zero direction when the target is straight above
            // or below.
            v.y = 0;
            if (glm::length(v) > 1e-6f) {
                // At 60 frames a second 99 * dt is 1.65, clamped to 1, so the turn is complete at
                // once. Only above 99 frames a second is it partial: about 0.5 at 200.
                const float t = engine::math::Clamp01(99 * dt);
                self.SetRotation(glm::slerp(self.rotation(), engine::math::LookRotation(v), t));
            }
        }
    }

    // 12. The attack choice.
    if (!walking && facing && !takeHit && pathAvailable && !attacking && nav) {
        const float d = nav->remainingDistance();
        if (hasJumpAttack) {
            if (d >= kJumpMin && d <= kJumpMax && canJumpAttack) {
                SetState(ZombieState::AttackA);
                attacking = true;
                // The jump clip moves the body itself; EndAttack switches this off again unless
                // hasRootMotion is set.
                if (engine::Animator* a = anim.get()) a->applyRootMotion = true;
                StartRoutine(JumpAttackDelay());
                StartRoutine(JumpForward());
            } else {
                // No attackDistance test is needed here: a leaper gets this far only after step 6
                // found it within its stopping distance.
                SetState(ZombieState::AttackB);
                attacking = true;
            }
        } else if (d <= attackDistance) {
            attacking = true;
            SetState(combo != 0 ? ZombieState::AttackB : ZombieState::AttackA);
        }
    }
}

// Repeats by starting a new run of itself after the wait. It keeps going without a target, so one
// assigned later, by hearing or by a hit, is picked up within half a second.
engine::Routine Enemy::AgentChase() {
    engine::NavMeshAgent* nav = mNavMeshAgent.get();
    if (engine::GameObject* tgt = target.get(); tgt && nav) {
        const Vector3 goal = tgt->transform().position();
        engine::NavMeshPath path;
        nav->CalculatePath(goal, path);
        if (path.status == NavMeshPathStatus::PathComplete && !nav->pathPending()) {
            nav->SetDestination(goal);
            pathAvailable = true;
            reposition = false;
        } else {
            Vector3 point;
            // RandomPoint sets the destination itself, so the point is not used here. If it fails,
            // the agent keeps the destination it had.
            RandomPoint(goal, point);
        }
    }
    // The exchange hands out the phase once and leaves 0 behind: with a phase of 0.2 the first
    // wait is 0.3 s and every later one 0.5 s.
    co_await engine::WaitSeconds(kChaseInterval - std::exchange(chasePhase_, 0.f));
    StartRoutine(AgentChase());
}

// Picks points in a 10 m sphere and accepts the first with navigation mesh within 1 m. Many land
// high above or below the ground and miss, hence the repeated tries. On failure the result is the
// origin, which could also be a real place, so rely on the return value.
bool Enemy::RandomPoint(const Vector3& center, Vector3& result) {
    constexpr int kTries = 30;
    constexpr float kRadius = 10;
    constexpr float kSnap = 1.0f;
    for (int i = 0; i < kTries; ++i) {
        const Vector3 p = center + engine::Random::insideUnitSphere() * kRadius;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(p, hit, kSnap, engine::NavMesh::AllAreas)) {
            result = hit.position;
            if (engine::NavMeshAgent* nav = mNavMeshAgent.get()) nav->SetDestination(result);
            reposition = true;
            return true;
        }
    }
    result = {0, 0, 0};
    return false;
}

engine::Routine Enemy::PlaySound() {
    co_await engine::WaitSeconds(engine::Random::Range(6, 16));
    engine::AudioSource* a = aSource.get();
    // Checked after the wait, so a zombie that died meanwhile stays silent, and a voice already
    // playing is not talked over. The turn is then skipped and a new wait begins.
    if (a && !a->isPlaying() && curHealth > 0) {
        if (engine::Random::Range(0, 2) == 0) a->PlayOneShot(normalSound1);
        else a->PlayOneShot(normalSound2);
    }
    StartRoutine(PlaySound());
}

// Can leave the health negative; Update brings it back to 0 before anything there tests it.
void Enemy::TakeDamage(int amount, Reaction reaction) {
    curHealth -= amount;
    if (reaction == Reaction::Now) TakeHit();
}

void Enemy::TakeHit() {
    ++hitsTaken_;
    if (engine::AudioSource* b = bloodSource.get()) {
        // Stopping first makes rapid hits restart the sound instead of piling up.
        b->Stop();
        b->PlayOneShot(bloodSound);
    }
    if (!target.get())
        if (engine::GameObject* player = engine::FindWithTag("Player")) target = player;
    // Placed after the blood and the waking, so a tough zombie still bleeds and starts to chase,
    // but its current attack goes on.
    if (toughForBullets) return;
    takeHit = true;
    SetState(ZombieState::HitReaction);
    SetStopped(true);
    // The reaction replaces the attack clip, whose own end event may then never come. Without this
    // call the hit window and the hit volumes could stay open.
    EndAttack();
}

void Enemy::EndAttack() {
    attacking = false;
    canHit = false;
    SetWeaponActive(weapon1, false);
    SetWeaponActive(weapon2, false);
    if (!hasRootMotion)
        if (engine::Animator* a = anim.get()) a->applyRootMotion = false;
    // Flips on each call, so ordinary attacks alternate. A single hit flips it in TakeHit and
    // again in EndTakeHit, which together leave the choice as it was after the last finished
    // attack.
    combo = combo == 0 ? 1 : 0;
}

// Until this event arrives, takeHit keeps Update from changing the animator state, raising walking
// or choosing an attack.
void Enemy::EndTakeHit() {
    takeHit = false;
    SetStopped(false);
    EndAttack();
}

// Clip events open the volumes one at a time; EndAttack closes both, whichever was used.
void Enemy::AttackWeapon1() { SetWeaponActive(weapon1, true); }
void Enemy::AttackWeapon2() { SetWeaponActive(weapon2, true); }

void Enemy::PlayAttackSound() {
    if (engine::AudioSource* a = aSource.get()) {
        a->Stop();
        a->PlayOneShot(attackSound1);
    }
}

void Enemy::PlayAttackSound2() {
    if (engine::AudioSource* a = aSource.get()) {
        a->Stop();
        a->PlayOneShot(attackSound2);
    }
}

// Unlike the attack sounds, this one gives way to a voice that is still playing.
void Enemy::ChargeSound() {
    if (engine::AudioSource* a = aSource.get(); a && !a->isPlaying()) a->PlayOneShot(chargeSound);
}

void Enemy::AreaHit() {
    if (engine::GameObject* w = weapon1.get(); w && groundHitParticle)
        engine::Instantiate(groundHitParticle, w->transform().position(), engine::math::Identity());
    const Vector3 here = transform().position();
    if (engine::GameObject* tgt = target.get()) {
        // Measured from the zombie's root; weapon1 only places the particle. With a power of 30
        // the loss is 30 up to 1 m, 15 at 2 m, 10 at 3 m and nothing from 4 m on. Treating 1 m and
        // less alike keeps the division from exceeding full power.
        const float d = glm::length(tgt->transform().position() - here);
        if (d < 4)
            if (PlayerHealth* ph = tgt->GetComponent<PlayerHealth>())
                ph->curHealth -= d <= 1 ? static_cast<float>(areaAttackPower) : static_cast<float>(areaAttackPower) / d;
    }
    // Played at a point rather than through aSource, so the Stop in the attack sounds does not cut
    // it off.
    engine::PlayClipAtPoint(areaHitSound, here);
}

engine::Routine Enemy::VomitAttack() {
    engine::GameObject* mouth = vomitSpawnPoint.get();
    if (!mouth || !vomitParticle) co_return;
    const float yaw = transform().eulerAngles().y;
    engine::Ref<engine::GameObject> stream = engine::Instantiate(vomitParticle, mouth->transform().position(),
                                                                 engine::math::Euler(0, -yaw, 0));
    if (engine::GameObject* s = stream.get()) {
        // It follows the mouth while the zombie spits, then stays where it fell.
        s->transform().SetParent(&mouth->transform(), true);
        // Set after parenting because it is relative to the mouth; it replaces the rotation given
        // at creation.
        s->transform().SetLocalRotation(engine::math::Euler(0, 180, 0));
    }
    co_await engine::WaitSeconds(3);
    // The reference is resolved again, as the stream may have been destroyed during the three
    // seconds.
    if (engine::GameObject* s = stream.get()) s->transform().SetParent(nullptr, true);
}

// Clearing canJumpAttack at once blocks a second jump and, through step 10, shortens the stopping
// distance. The facing test is wide (70) during the cool-down and narrow (40) afterwards, so a
// ready leaper must be turned closer to its target before it attacks.
engine::Routine Enemy::JumpAttackDelay() {
    canJumpAttack = false;
    facingAngle = 70;
    co_await engine::WaitSeconds(jumpAttackTimeLimit);
    canJumpAttack = true;
    facingAngle = 40;
}

// The push starts 0.3 s into the attack and lasts one second, so at 4 m/s it covers about 4 m at
// most.
engine::Routine Enemy::JumpForward() {
    co_await engine::WaitSeconds(0.3);
    moveForward = true;
    co_await engine::WaitSeconds(1);
    moveForward = false;
}

}  // namespace game
