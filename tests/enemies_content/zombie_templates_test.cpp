// The shipped zombie templates: what the shots, blades, blasts, senses and the death code find on
// them, their health tables, their looks, and the clip events each kind's attacks raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/follow_transform.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/data/validate.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/application.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/enemies/base.h"
#include "game/enemies/detection_enemy.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_hear_detection.h"
#include "game/enemies/enemy_layers.h"
#include "game/enemies/enemy_level.h"
#include "game/enemies/enemy_weapon.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;

// The loops that treat all kinds alike run over this list. The health test and the special-attack
// test keep their own tables with the same nine names, because they need extra data for each kind,
// so a new kind has to be added there as well.
const std::vector<std::string> kKinds = {"Walker",  "Runner",    "Leaper",     "Spitter",    "Brute",
                                         "Bloater", "BossBrute", "BossRunner", "BossBloater"};

// Puts each entry on a line of its own, so a failure message shows the whole list of content
// errors or log lines at once.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// Walks the tree depth first, parents before their children, and appends to `out` without clearing
// it. The starting object itself is not added, so a caller that wants the root has to handle it
// separately.
void Descendants(GameObject& o, std::vector<GameObject*>& out) {
    for (engine::Transform* c : o.transform().children()) {
        out.push_back(&c->gameObject());
        Descendants(c->gameObject(), out);
    }
}

// The walk starts at the parent, so an object does not count as under itself. That is why the
// checks below say "is the hips or is under the hips". A null object gives false.
bool IsUnder(GameObject* o, GameObject* ancestor) {
    for (engine::Transform* t = o ? o->transform().parent() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

class ZombieTemplates : public ::testing::Test {
protected:
    // The `world` member is built before this body runs and points the content folder at its own,
    // so the shipped folder has to be chosen here, afterwards. Clearing the cache then makes each
    // test load its assets afresh instead of reusing what an earlier test left behind.
    ZombieTemplates() {
        test::UseShippedAssets();
        engine::Assets::ClearCache();
    }
    // Places the zombie with the identity rotation (w comes first in the quaternion). A failed
    // load is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value. The zombie stays in the world until the test destroys it or ends.
    GameObject* Spawn(const std::string& kind, const engine::Vector3& at = {0, 0, 0}) {
        GameObject* z = engine::Instantiate("enemies/" + kind, at, engine::Quaternion(1, 0, 0, 0));
        EXPECT_TRUE(z) << kind;
        return z;
    }
    test::World world;
};

TEST_F(ZombieTemplates, ZombiesAndTheirEffectsLoadWithoutContentErrors) {
    const std::vector<std::string> errors = engine::ValidateContent();
    std::vector<std::string> ours;
    // The validator's messages are narrowed to those that mention enemies, effects or zombies, in
    // either capitalisation of the last, so a mistake in some unrelated asset does not fail this
    // test.
    for (const std::string& e : errors)
        if (e.find("enemies/") != std::string::npos || e.find("effects/") != std::string::npos ||
            e.find("zombie") != std::string::npos || e.find("Zombie") != std::string::npos)
            ours.push_back(e);
    EXPECT_TRUE(ours.empty()) << Joined(ours);
    // Whatever was logged before the first spawn must not count against a zombie. The log is not
    // cleared between kinds, so once one kind logs an error the later ones fail too: the first
    // kind reported is the one to look at.
    world.ClearLog();
    for (const std::string& kind : kKinds) {
        Spawn(kind);
        EXPECT_FALSE(world.LogContains("error")) << kind << ":\n" << Joined(world.logLines());
    }
}

TEST_F(ZombieTemplates, HealthRisesOverTwentyLevelsAndBossesOutlastTheirKind) {
    struct Case {
        const char* kind;
        const char* base;  // the kind a boss is made from, "" for none
    };
    const Case cases[] = {
        {"Walker", ""},  {"Runner", ""},         {"Leaper", ""},           {"Spitter", ""},           {"Brute", ""},
        {"Bloater", ""}, {"BossBrute", "Brute"}, {"BossRunner", "Runner"}, {"BossBloater", "Bloater"}};
    for (const Case& c : cases) {
        GameObject* z = Spawn(c.kind);
        auto* level = z->GetComponent<game::EnemyLevel>();
        auto* enemy = z->GetComponent<game::Enemy>();
        ASSERT_TRUE(level && enemy) << c.kind;
        EXPECT_EQ(level->enemy.get(), enemy) << c.kind;
        // This has to be an ASSERT, because the loops below index levels 0 to 19 directly. Index 0
        // is level 1, and a fresh zombie must start with that level's health.
        ASSERT_EQ(level->maxHealth.size(), 20u) << c.kind;
        EXPECT_EQ(enemy->maxHealth, level->maxHealth[0]) << c.kind;
        for (size_t i = 1; i < 20; ++i)
            EXPECT_GT(level->maxHealth[i], level->maxHealth[i - 1]) << c.kind << " level " << i + 1;
        // Steadily: no level adds more than twice the average step.
        const double step = (level->maxHealth[19] - level->maxHealth[0]) / 19.0;
        // The average step is the whole rise divided by the 19 gaps between 20 levels. A table
        // from 100 to 900 has a step of about 42.1, so no single level may add more than about
        // 89.2. The extra 5 leaves room for rounded figures in tables that rise slowly.
        for (size_t i = 1; i < 20; ++i)
            EXPECT_LE(level->maxHealth[i] - level->maxHealth[i - 1], 2 * step + 5) << c.kind;
        if (*c.base) {
            GameObject* b = Spawn(c.base);
            const auto& mine = level->maxHealth;
            const auto& theirs = b->GetComponent<game::EnemyLevel>()->maxHealth;
            // A boss is compared with its base kind level by level, so tripling only the first or
            // last entry is not enough. If the base has 100 at some level, the boss needs at least
            // 300 at that same level.
            for (size_t i = 0; i < 20; ++i) EXPECT_GE(mine[i], 3 * theirs[i]) << c.kind << " level " << i + 1;
            // Both roots are spawned without a parent, so their local scales can be compared
            // directly. The ratio is what counts: a base kind authored at 1.1 would need a boss
            // between 1.43 and 1.76.
            const float scale = z->transform().localScale().y / b->transform().localScale().y;
            EXPECT_GE(scale, 1.3f) << c.kind;
            EXPECT_LE(scale, 1.6f) << c.kind;
        }
    }
    // A walker from about 100 to about 900.
    auto* walker = Spawn("Walker")->GetComponent<game::EnemyLevel>();
    EXPECT_NEAR(walker->maxHealth.front(), 100, 20);
    EXPECT_NEAR(walker->maxHealth.back(), 900, 100);
}

// What the shot, melee and blast code relies on: from any collider tagged "EnemyPart" or "EnemyHead",
// its Base, then baseParent, then that object's Enemy; a body to push on the same object.
TEST_F(ZombieTemplates, EveryBodyPartLeadsToItsZombieAndHasABodyAndAJoint) {
    // The tagged objects are gathered first from the whole tree, not just from under the hips, so
    // a part tagged in the wrong place is found and reported. The set built from them is then
    // compared with the lists the death code uses.
    for (const std::string& kind : kKinds) {
        SCOPED_TRACE(kind);
        GameObject* z = Spawn(kind);
        EXPECT_EQ(z->tag, "Enemy");
        EXPECT_EQ(z->layer, 11);
        auto* die = z->GetComponent<game::Die>();
        ASSERT_TRUE(die);
        GameObject* hips = die->characterHips.get();
        ASSERT_TRUE(hips);
        EXPECT_EQ(hips->name, "Hips");
        EXPECT_EQ(&hips->transform().parent()->gameObject(), z);

        std::vector<GameObject*> all;
        Descendants(*z, all);
        std::set<GameObject*> parts;
        int heads = 0;
        for (GameObject* o : all) {
            if (o->tag != "EnemyPart" && o->tag != "EnemyHead") continue;
            parts.insert(o);
            heads += o->tag == "EnemyHead";
            EXPECT_TRUE(o == hips || IsUnder(o, hips)) << o->name;
            EXPECT_EQ(o->layer, 12) << o->name;
            auto* base = o->GetComponent<game::Base>();
            ASSERT_TRUE(base) << o->name;
            // The ASSERTs here guard the dereferences that follow. A failed one leaves the whole
            // test function, so the remaining kinds are not checked in that run.
            ASSERT_TRUE(base->baseParent.get()) << o->name;
            EXPECT_EQ(base->baseParent.get(), z) << o->name;
            EXPECT_TRUE(base->baseParent->GetComponent<game::Enemy>()) << o->name;
            auto* rb = o->GetComponent<engine::Rigidbody>();
            auto* col = o->GetComponent<engine::Collider>();
            ASSERT_TRUE(rb && col) << o->name;
            // The collider has to belong to the body on its own bone. Were it attached to a body
            // further up, such as the root's kinematic one, a push on the part that was hit would
            // not move that part.
            EXPECT_EQ(col->attachedRigidbody(), rb) << o->name;
            EXPECT_GT(rb->mass, 0.5f) << o->name;
            auto* joint = o->GetComponent<engine::CharacterJoint>();
            // The hips are the root of the ragdoll and hang from nothing. Each other part is
            // joined to the body of its direct parent, so the joints follow the bone hierarchy: 11
            // bodies held together by 10 joints. Putting an object without a body between two
            // bones would break this.
            if (o == hips) {
                EXPECT_FALSE(joint);
            } else {
                ASSERT_TRUE(joint) << o->name;
                GameObject* parent = &o->transform().parent()->gameObject();
                EXPECT_EQ(joint->connectedBody.get(), parent->GetComponent<engine::Rigidbody>()) << o->name;
                EXPECT_GT(joint->swingLimit, 0) << o->name;
                EXPECT_LE(joint->swingLimit, 90) << o->name;
                EXPECT_LE(joint->twistLimit, 45) << o->name;
            }
        }
        EXPECT_EQ(heads, 1);
        EXPECT_EQ(parts.size(), 11u);

        // The ragdoll lists name exactly these bones, body by body.
        ASSERT_EQ(die->ragdollCollider.size(), parts.size());
        // The two lists are parallel: entry i of one is the collider and entry i of the other the
        // body of the same bone. Reordering or inserting in just one of them fails the comparison
        // in the loop.
        ASSERT_EQ(die->ragdollRb.size(), die->ragdollCollider.size());
        std::set<GameObject*> listed;
        for (size_t i = 0; i < die->ragdollCollider.size(); ++i) {
            engine::Collider* c = die->ragdollCollider[i].get();
            ASSERT_TRUE(c) << i;
            listed.insert(&c->gameObject());
            EXPECT_EQ(die->ragdollRb[i].get(), c->gameObject().GetComponent<engine::Rigidbody>()) << i;
        }
        // The list was already checked to be as long as the set of parts, so equal sets also mean
        // that no bone is listed twice and none is left out.
        EXPECT_EQ(listed, parts);

        // The living body: the root's capsule, switched off at death by both components.
        auto* capsule = z->GetComponent<engine::CapsuleCollider>();
        ASSERT_TRUE(capsule);
        EXPECT_FALSE(capsule->isTrigger);
        EXPECT_EQ(die->mainCollider.get(), capsule);
        EXPECT_EQ(z->GetComponent<game::Enemy>()->characterCollider.get(), capsule);
        auto* rootBody = z->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(rootBody);
        EXPECT_TRUE(rootBody->isKinematic);
        ASSERT_TRUE(die->mRenderer.get());
        // The renderer must sit outside the hips' branch, since anything below the hips goes
        // inactive together with them.
        EXPECT_FALSE(IsUnder(&die->mRenderer->gameObject(), hips));
    }
}

TEST_F(ZombieTemplates, HitVolumesAndSensesBelongToTheirZombie) {
    for (const std::string& kind : kKinds) {
        SCOPED_TRACE(kind);
        GameObject* z = Spawn(kind);
        auto* enemy = z->GetComponent<game::Enemy>();
        ASSERT_TRUE(enemy);
        struct Volume {
            GameObject* object;
            const char* arm;
        };
        // The order matters: weapon1 is the right forearm and weapon2 the left. Each volume must
        // be a trigger that names this very zombie as its owner.
        for (const Volume& v :
             {Volume{enemy->weapon1.get(), "RightLowerArm"}, Volume{enemy->weapon2.get(), "LeftLowerArm"}}) {
            ASSERT_TRUE(v.object) << v.arm;
            EXPECT_EQ(v.object->transform().parent()->gameObject().name, v.arm);
            EXPECT_EQ(v.object->layer, 10);
            auto* w = v.object->GetComponent<game::EnemyWeapon>();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->main.get(), z);
            EXPECT_GT(w->damage, 0);
            EXPECT_GT(w->threshold, 0.3f);
            auto* c = v.object->GetComponent<engine::Collider>();
            ASSERT_TRUE(c);
            EXPECT_TRUE(c->isTrigger);
        }
        GameObject* detection = z->transform().Find("Detection") ? &z->transform().Find("Detection")->gameObject()
                                                                 : nullptr;
        GameObject* hearing = z->transform().Find("Hearing") ? &z->transform().Find("Hearing")->gameObject() : nullptr;
        ASSERT_TRUE(detection && hearing);
        ASSERT_TRUE(detection->GetComponent<game::DetectionEnemy>() &&
                    hearing->GetComponent<game::EnemyHearDetection>());
        EXPECT_EQ(detection->GetComponent<game::DetectionEnemy>()->enemy.get(), enemy);
        EXPECT_EQ(hearing->GetComponent<game::EnemyHearDetection>()->enemy.get(), enemy);
        auto* ds = detection->GetComponent<engine::SphereCollider>();
        auto* hs = hearing->GetComponent<engine::SphereCollider>();
        ASSERT_TRUE(ds && hs);
        EXPECT_TRUE(ds->isTrigger && hs->isTrigger);
        EXPECT_EQ(detection->layer, 10);
        EXPECT_EQ(hearing->layer, 10);
        // Sizes as the player meets them, whatever the kind's scale.
        const float s = z->transform().lossyScale().x;
        // The radius is authored in the zombie's local space, so it has to shrink as the root
        // grows. At a scale of 1.4 the detection radius must be 10, because 10 * 1.4 = 14, and at
        // 1.5 the hearing radius must be 20 to reach 30. Changing a template's scale means
        // changing both radii.
        EXPECT_NEAR(ds->radius * s, 14, 0.1);
        EXPECT_NEAR(hs->radius * s, 30, 0.1);

        // Voices and the blood source.
        for (auto* clip : {&enemy->normalSound1, &enemy->normalSound2, &enemy->attackSound1, &enemy->attackSound2,
                           &enemy->bloodSound})
            EXPECT_TRUE(clip->ptr) << clip->name;
        ASSERT_TRUE(enemy->bloodSource.get());
        EXPECT_NE(&enemy->bloodSource->gameObject(), z);
        EXPECT_TRUE(z->GetComponent<engine::AudioSource>());
        auto* agent = z->GetComponent<engine::NavMeshAgent>();
        ASSERT_TRUE(agent);
        // The agent carries its own copy of the walking speed, so the two values in the template
        // have to be changed together.
        EXPECT_FLOAT_EQ(agent->speed, enemy->normalSpeed);
        EXPECT_EQ(enemy->facingAngle, 70);
    }
}

TEST_F(ZombieTemplates, EachKindCarriesWhatItsSpecialAttackNeeds) {
    struct Case {
        const char* kind;
        bool charge, jump, tough, explode, area, vomit;
    };
    // The columns are compared for equality, so a false is checked as strictly as a true: a walker
    // that gained a charge would fail just like a runner that lost it. Each boss has the same row
    // as the kind it is made from.
    const Case cases[] = {
        {"Walker", false, false, false, false, false, false},
        {"Runner", true, false, false, false, false, false},
        {"Leaper", false, true, false, false, false, false},
        {"Spitter", false, false, false, false, false, true},
        {"Brute", false, false, true, false, true, false},
        {"Bloater", false, false, false, true, false, false},
        {"BossBrute", false, false, true, false, true, false},
        {"BossRunner", true, false, false, false, false, false},
        {"BossBloater", false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameObject* z = Spawn(c.kind);
        auto* e = z->GetComponent<game::Enemy>();
        auto* die = z->GetComponent<game::Die>();
        EXPECT_EQ(e->hasCharge, c.charge);
        if (c.charge) {
            EXPECT_GT(e->chargeSpeed, e->normalSpeed);
            EXPECT_TRUE(e->chargeSound.ptr);
        }
        EXPECT_EQ(e->hasJumpAttack, c.jump);
        if (c.jump) {
            EXPECT_TRUE(e->canJumpAttack);
            EXPECT_GT(e->jumpAttackTimeLimit, 1.3f);  // longer than the jump's own push
        }
        EXPECT_EQ(e->toughForBullets, c.tough);
        EXPECT_EQ(die->useExplode, c.explode);
        if (c.explode) {
            ASSERT_TRUE(die->explodePart.get());
            EXPECT_EQ(die->explodePart->name, "Belly");
            EXPECT_TRUE(die->explosionParticle.ptr);
            EXPECT_GT(die->powerfulDamage, die->weakDamage);
            EXPECT_GT(die->weakDamage, 0);
            // The blast has two rings, the strong one inside the weak one. With the ranges swapped
            // the weaker ring would lie wholly within the stronger one.
            EXPECT_GT(die->weakDamageRange, die->powerfulDamageRange);
            EXPECT_GT(die->powerfulDamageRange, 2);
        }
        EXPECT_EQ(e->areaAttackPower > 0, c.area);
        EXPECT_EQ(static_cast<bool>(e->groundHitParticle.ptr), c.area);
        if (c.area) {
            EXPECT_TRUE(e->areaHitSound.ptr);
        }
        EXPECT_EQ(static_cast<bool>(e->vomitParticle.ptr), c.vomit);
        if (c.vomit) {
            ASSERT_TRUE(e->vomitSpawnPoint.get());
            // The stream stays with the mouth, which is drawn whether or not the hips are on.
            EXPECT_FALSE(IsUnder(e->vomitSpawnPoint.get(), die->characterHips.get()));
        }
    }
}

// The hips (and with them the bones' colliders) are off while nobody can hit the zombie: the body
// must stay drawn then, and follow the bones while they move.
TEST_F(ZombieTemplates, TheBodyStaysDrawnWithTheHipsOffAndFollowsTheBones) {
    engine::AnimationSystem::Of(world.engine());
    for (const std::string& kind : {std::string("Walker"), std::string("BossBloater")}) {
        SCOPED_TRACE(kind);
        GameObject* z = Spawn(kind, {3, 0, 1});
        GameObject* hips = z->GetComponent<game::Die>()->characterHips.get();
        world.Step(20);
        std::vector<engine::FollowTransform*> pieces = z->GetComponentsInChildren<engine::FollowTransform>(true);
        ASSERT_EQ(pieces.size(), 11u);
        // The hips are switched off by hand and the world runs on for ten steps, so the
        // comparisons below show that the pieces still follow bones whose objects are inactive,
        // not merely that they once stood in the right place.
        hips->SetActive(false);
        world.Step(10);
        for (engine::FollowTransform* p : pieces) {
            GameObject* bone = p->target.get();
            ASSERT_TRUE(bone);
            EXPECT_TRUE(bone == hips || IsUnder(bone, hips)) << bone->name;
            EXPECT_TRUE(p->gameObject().activeInHierarchy()) << p->gameObject().name;
            EXPECT_LT(glm::distance(p->transform().position(), bone->transform().position()), 1e-4f) << bone->name;
            // This is the rotation left over between piece and bone. Its w is the cosine of half
            // the angle, so 0.99999 allows about half a degree. The absolute value is needed
            // because q and -q stand for the same rotation.
            const engine::Quaternion dq = p->transform().rotation() * glm::inverse(bone->transform().rotation());
            EXPECT_GT(std::abs(dq.w), 0.99999f) << bone->name;
        }
        int drawn = 0;
        for (auto* r : z->GetComponentsInChildren<engine::MeshRenderer>())
            drawn += r->enabled() && r->gameObject().activeInHierarchy();
        EXPECT_GE(drawn, 20);
        // Moved by its clips: the pieces went with the bones.
        EXPECT_TRUE(z->GetComponent<engine::Animator>()->CurrentClip());
        // Both kinds are spawned at the same spot, so the first is removed, and a step run, before
        // the next one arrives.
        engine::Destroy(z);
        world.Step();
    }
}

}  // namespace

namespace {

// The zombies' effects are one-shot copies nobody removes: each must go by itself once it is over,
// and not before it has been seen.
TEST(ZombieEffects, EachEffectPlaysAndThenRemovesItself) {
    // The world comes first because it sets a content folder of its own, which the next line
    // replaces.
    test::World world;
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    world.engine().AddSystem(std::make_unique<engine::RenderSystem>(world.engine()));
    struct Case {
        const char* name;
        float seen;  // seconds in: still there, with particles
        float gone;  // seconds in: removed
    };
    for (const Case& c : {Case{"effects/Explosion", 1.0f, 5.0f}, Case{"effects/GroundHit", 0.3f, 3.0f},
                          Case{"effects/Vomit", 2.5f, 6.0f}}) {
        // The effect is held through a Ref, not a raw pointer, because the test has to notice the
        // object's removal: `get()` turns null once it is gone.
        engine::Ref<GameObject> fx(engine::Instantiate(c.name, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0)));
        ASSERT_TRUE(fx.get()) << c.name;
        world.Step(static_cast<int>(c.seen * 60));
        ASSERT_TRUE(fx.get()) << c.name << " went too soon";
        int particles = 0;
        for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>()) particles += ps->particleCount();
        EXPECT_GT(particles, 0) << c.name;
        // Only the remaining time is stepped, at 60 steps a second. For the vomit that is 150
        // steps to 2.5 s and then 210 more, which ends at 6 s.
        world.Step(static_cast<int>((c.gone - c.seen) * 60));
        EXPECT_FALSE(fx.get()) << c.name << " is still there";
    }
}

}  // namespace

namespace {

// The spitter's mouth point is turned about so that the stream, which the vomit attack turns a half
// turn against it, pours out ahead of the zombie, whichever way the zombie faces.
TEST(ZombieVomit, TheStreamPoursOutAheadOfTheSpitter) {
    test::World world;
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        GameObject* z = engine::Instantiate("enemies/Spitter", {0, 0, 0}, engine::math::Euler(0, yaw, 0));
        ASSERT_TRUE(z);
        world.Step(2);
        auto* e = z->GetComponent<game::Enemy>();
        // The attack is started directly as a routine, with no clip or target involved. The stream
        // is then looked up below the mouth point, so this also requires the attack to attach it
        // there.
        e->StartRoutine(e->VomitAttack());
        world.Step(2);
        auto* stream = e->vomitSpawnPoint->GetComponentInChildren<engine::ParticleSystem>();
        ASSERT_TRUE(stream) << yaw;
        const engine::Vector3 ahead = z->transform().forward();
        const engine::Vector3 pours = stream->transform().forward();
        // The stream's direction is flattened before it is normalised, so any downward tilt is
        // ignored and just the heading counts. A dot product above 0.9 keeps it within about 26
        // degrees of straight ahead.
        EXPECT_GT(glm::dot(glm::normalize(engine::Vector3(pours.x, 0, pours.z)), ahead), 0.9f) << yaw;
        // From the mouth, at head height and in front of the face.
        const engine::Vector3 from = stream->transform().position() - z->transform().position();
        EXPECT_GT(from.y, 1.3f) << yaw;
        EXPECT_GT(glm::dot(from, ahead), 0.1f) << yaw;
        engine::Destroy(z);
        world.Step();
    }
}

// A shot at any height of the standing body, from the front, the side or behind, meets a bone's
// hit volume: no gap between the hips, the chest and the head lets it through (at the neck, say,
// which is the player's own eye height). Rays aim at the middle of the pelvis, the chest and the
// head, each brought to the ray's height; a height is covered when one of them hits.
TEST_F(ZombieTemplates, LevelShotsFromHipsToCrownHitABodyPartFromEveryDirection) {
    engine::PhysicsSystem::Of(world.engine());
    const engine::Vector3 directions[] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};  // from the front, side, behind
    // The mask keeps the rays to the body parts' layer. Without it the capsule on the root could
    // stop a ray and hide a gap between the bones.
    const int parts = game::LayerBit(game::kLayerEnemyParts);
    float x = 0;
    for (const std::string& kind : kKinds) {
        SCOPED_TRACE(kind);
        GameObject* z = Spawn(kind, {x, 0, 0});
        // The zombies are not destroyed between rounds, so they stand 10 m apart. A ray reaches 3
        // m to either side of its aim point and cannot touch a neighbour.
        x += 10;
        auto* die = z->GetComponent<game::Die>();
        ASSERT_TRUE(die && die->characterHips.get());
        // The hit volumes hang on the hips' branch, so the hips must be on before a ray can meet
        // them. The steps let the request take effect, and the ASSERT below confirms it before the
        // bounds are read.
        die->activateHips = true;
        world.Step(2);
        engine::Physics::SyncTransforms();
        GameObject* hips = die->characterHips.get();
        ASSERT_TRUE(hips->activeInHierarchy());
        std::vector<engine::Vector3> aims;
        float crown = 0;
        for (const char* bone : {"Hips", "Hips/Spine", "Hips/Spine/Head"}) {
            engine::Transform* t = z->transform().Find(bone);
            ASSERT_TRUE(t) << bone;
            auto* c = t->gameObject().GetComponent<engine::Collider>();
            ASSERT_TRUE(c) << bone;
            aims.push_back(c->bounds().center());
            crown = std::max(crown, c->bounds().max.y);
        }
        std::vector<float> missed;
        // Heights are sampled every 2 cm from the hips' origin to just under the top of the
        // highest of the three colliders. A gap thinner than that spacing can fall between two
        // samples.
        for (float y = hips->transform().position().y; y < crown - 0.01f; y += 0.02f) {
            bool hit = false;
            // `aim` is a copy, so overwriting its height leaves the stored centres alone. Three
            // aim points and three directions give nine rays per height, and one hit on a collider
            // with a Base is enough.
            for (engine::Vector3 aim : aims) {
                aim.y = y;
                for (const engine::Vector3& d : directions)
                    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(aim - 3.0f * d, d, 6, parts))
                        hit = hit || h.collider->GetComponent<game::Base>();
            }
            if (!hit) missed.push_back(y);
        }
        // gtest evaluates the streamed message only when the check fails, so `front()` and
        // `back()` are not called on an empty list.
        EXPECT_TRUE(missed.empty()) << missed.size() << " heights pass through, from " << missed.front() << " m to "
                                    << missed.back() << " m (crown " << crown << " m)";
    }
}

}  // namespace
