#pragma once
// Die: a zombie's death. It keeps the body-part colliders (under the hips) off while nobody can hit
// them; when the health reaches 0 it turns the zombie into a ragdoll, counts the kill once for the
// game mode, removes the body after a while (at once when it is out of sight and far from the
// camera) and, for zombies that burst, sets off the delayed explosion.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class Enemy;

class Die : public engine::Component {
public:
    bool manualColliderDefinition = false;  // false: ragdollRb is taken from ragdollCollider's objects
    bool useRagdoll = true;
    bool useExplode = false;
    engine::Ref<engine::Collider> mainCollider;                  // the living body
    std::vector<engine::Ref<engine::Collider>> ragdollCollider;  // one per bone
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRb;       // by the same index
    engine::Ref<engine::GameObject> characterHips;               // root of the bones and their colliders
    engine::Ref<engine::GameObject> explodePart;                 // hidden when the zombie bursts
    bool death = false;                                          // the death was handled
    std::vector<engine::Ref<engine::GameObject>> enemy;          // the zombies when the burst began
    int powerfulDamage = 0;
    int weakDamage = 0;
    float powerfulDamageRange = 0;  // metres
    float weakDamageRange = 0;      // metres; also the radius of the push
    float explodeTimer = 3;         // seconds from death to the burst
    float explodeForce = 300;
    engine::TemplateRef explosionParticle;
    engine::Ref<engine::MeshRenderer> mRenderer;  // decides early removal; may be empty
    bool aimed = false;                           // the player's aim volume touches the zombie
    bool activateHips = false;                    // a grenade blast keeps the hips on for good
    bool closeToPlayer = false;                   // within 10 m of the player (set by Enemy every frame)

    static void Describe(engine::Schema<Die>& s);
    void Start() override;
    void Update() override;

    engine::Routine DestroyTimer();
    engine::Routine ExplosionTimer();
    // Pushes every descendant of `parent` tagged `tag` with the blast, depth first.
    void GetChildObject(engine::Transform& parent, const std::string& tag);

private:
    void CountKill();
    void Push(engine::GameObject& part);
    engine::Ref<Enemy> own;
    engine::Ref<engine::Animator> anim;
};

}  // namespace game
