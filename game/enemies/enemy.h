#pragma once
// Enemy: the behaviour of a zombie, on its root object (tagged "Enemy"). It holds the health
// counter, chases its target over the navigation mesh, decides when to walk, stop, charge and
// attack, drives the animator's integer "state" and plays the voice sounds. The clips call it back
// through their events (end of an attack, hit window, knock-back window, hit volumes, voices).
//
//   "state": 0 idle, 1 walk, 3 attack A / jump, 4 attack B, 5 hit reaction, 6 charge run.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"
#include "game/enemies/zombie_animation.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace game {

class Die;

class Enemy : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // the object chased; none: the zombie waits
    bool walking = false;
    bool facing = false;
    bool attacking = false;
    bool takeHit = false;
    bool charging = false;
    bool toughForBullets = false;  // hits bleed but never start the hit reaction
    float facingAngle = 70;        // degrees, half-angle of the facing test
    bool hasRootMotion = false;    // root motion stays on after an attack ends

private:
    bool canCharge = false;

public:
    bool hasJumpAttack = false;
    bool canJumpAttack = false;
    float jumpAttackDistance = 0;   // metres; kept in the template, nothing reads it
    float jumpAttackTimeLimit = 0;  // seconds between two jumps
    bool hasCharge = false;
    float chargeSpeed = 0;    // metres per second during a charge
    float normalSpeed = 0;    // metres per second otherwise; rewritten every frame
    int areaAttackPower = 0;  // health points of the area hit at its centre
    int combo = 0;            // 0 or 1: which ordinary attack comes next
    int maxHealth = 100;
    int curHealth = 100;          // 0 or less: dead
    float stopDistance = 1;       // metres, stopping distance while facing the target
    float attackDistance = 1.5f;  // metres of remaining path at which an ordinary attack starts
    bool walker = false;          // kept in the template, nothing reads it
    engine::Ref<engine::GameObject> minimapIcon;
    engine::Ref<engine::GameObject> weapon1;  // hit volume (EnemyWeapon); origin of the area hit
    engine::Ref<engine::GameObject> weapon2;  // hit volume (EnemyWeapon)
    engine::TemplateRef groundHitParticle;
    engine::TemplateRef vomitParticle;
    engine::Ref<engine::GameObject> vomitSpawnPoint;
    engine::Ref<engine::Collider> characterCollider;  // the living body; off at death
    engine::Asset<engine::AudioClip> normalSound1;
    engine::Asset<engine::AudioClip> normalSound2;
    engine::Asset<engine::AudioClip> attackSound1;
    engine::Asset<engine::AudioClip> attackSound2;
    engine::Asset<engine::AudioClip> bloodSound;
    engine::Asset<engine::AudioClip> areaHitSound;
    engine::Asset<engine::AudioClip> chargeSound;
    engine::Ref<engine::AudioSource> aSource;      // the voice, on this object
    engine::Ref<engine::AudioSource> bloodSource;  // the blood hits

private:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> mNavMeshAgent;

public:
    bool pathAvailable = false;   // a complete path to the target was found once; never cleared
    bool canHit = false;          // the current attack's hit window is open
    bool canThrowTarget = false;  // a blow in this window also knocks the player back
    bool moveForward = false;     // pushed forward during a jump

private:
    bool reposition = false;  // heading for a substitute point near the target
    float startSpeed = 0;

public:
    static void Describe(engine::Schema<Enemy>& s);
    void Start() override;
    // Start-up step: the mission's zombie level (see enemy.cpp).
    void TakeMissionLevel();
    void Update() override;

    // Every 0.5 s: a complete path sends the agent to the target, anything else to a reachable
    // point near it.
    engine::Routine AgentChase();
    // A reachable point within 10 m of `center` becomes the destination; false after 30 misses.
    bool RandomPoint(const engine::Vector3& center, engine::Vector3& result);
    // An idle voice every 6 to 15 seconds.
    engine::Routine PlaySound();

    // When a blow's hit reaction comes: a shot or a blade reacts at once; a blast (grenade, burst)
    // takes the health of every zombie in range first, one a frame, and reacts afterwards, once
    // for each body part inside its sphere (TakeHit then).
    enum class Reaction { Now, AfterBlast };
    // Every blow a zombie takes, from shots, blades, grenades and bursts: the health goes down by
    // `amount` first (the dead are hit too: a ragdoll bleeds and jerks), then the hit reaction
    // unless it comes after a blast. Die sees the loss in its next update and counts the kill.
    void TakeDamage(int amount, Reaction reaction = Reaction::Now);

    // Called after the health was lowered: blood, waking up, the hit reaction.
    void TakeHit();

    // Clip events.
    void EndAttack();
    void EndTakeHit();
    void CanHitTrue() { canHit = true; }
    void CanHitFalse() { canHit = false; }
    void CanThrowTrue() { canThrowTarget = true; }
    void CanThrowFalse() { canThrowTarget = false; }
    void AttackWeapon1();
    void AttackWeapon2();
    void PlayAttackSound();
    void PlayAttackSound2();
    void ChargeSound();
    void AreaHit();
    engine::Routine VomitAttack();

    // The jump attack's cool-down and forward push.
    engine::Routine JumpAttackDelay();
    engine::Routine JumpForward();

    // For tests and tools: state that the behaviour keeps to itself.
    bool chargeArmed() const { return canCharge; }
    bool repositioning() const { return reposition; }
    int hitsTaken() const { return hitsTaken_; }  // TakeHit calls so far
    engine::NavMeshAgent* agent() const;

private:
    engine::Ref<Die> die_;  // on this object; found once instead of every frame
    float chasePhase_ = 0;  // seconds, 0..0.5: the first chase wait is this much shorter
    int hitsTaken_ = 0;
    void SetState(ZombieState value);
    void SetStopped(bool stopped);
    void SetWeaponActive(const engine::Ref<engine::GameObject>& volume, bool active);
};

}  // namespace game
