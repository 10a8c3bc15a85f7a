// The attack and hit clips of each zombie kind, played through the kind's own override set, raise
// what the zombie behaviour needs, in an order that works: a hit volume armed and the hit window
// open before it closes, the knock-back window closed again, the special attack inside the clip,
// EndAttack last (EndTakeHit for the hit reaction).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/data/asset.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/platform/application.h"
#include "game/enemies/zombie_animation.h"
#include "support/clip_event_recorder.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using Calls = std::vector<std::string>;

// Takes the zombie's place on the clips' timelines: every event method, recorded by name. Like the
// zombie, the end of an attack or a hit puts "state" back to idle.
class ClipListener : public test::ClipEventRecorder<ClipListener> {
public:
#define RECORD(name) \
    void name() { Record(#name); }
#define RECORD_ENDING(name)                                                        \
    void name() {                                                                  \
        Record(#name);                                                             \
        if (auto* a = GetComponent<engine::Animator>()) a->SetInteger("state", 0); \
    }
    RECORD_ENDING(EndAttack)
    RECORD_ENDING(EndTakeHit)
    RECORD(CanHitTrue)
    RECORD(CanHitFalse)
    RECORD(CanThrowTrue)
    RECORD(CanThrowFalse)
    RECORD(AttackWeapon1)
    RECORD(AttackWeapon2)
    RECORD(PlayAttackSound)
    RECORD(PlayAttackSound2)
    RECORD(ChargeSound)
    RECORD(AreaHit)
    RECORD(VomitAttack)
#undef RECORD
#undef RECORD_ENDING
    static void Describe(engine::Schema<ClipListener>& s) {
        s.Method("EndAttack", &ClipListener::EndAttack)
            .Method("EndTakeHit", &ClipListener::EndTakeHit)
            .Method("CanHitTrue", &ClipListener::CanHitTrue)
            .Method("CanHitFalse", &ClipListener::CanHitFalse)
            .Method("CanThrowTrue", &ClipListener::CanThrowTrue)
            .Method("CanThrowFalse", &ClipListener::CanThrowFalse)
            .Method("AttackWeapon1", &ClipListener::AttackWeapon1)
            .Method("AttackWeapon2", &ClipListener::AttackWeapon2)
            .Method("PlayAttackSound", &ClipListener::PlayAttackSound)
            .Method("PlayAttackSound2", &ClipListener::PlayAttackSound2)
            .Method("ChargeSound", &ClipListener::ChargeSound)
            .Method("AreaHit", &ClipListener::AreaHit)
            .Method("VomitAttack", &ClipListener::VomitAttack);
    }
};

long At(const Calls& c, const char* m) { return test::IndexOfCall(c, m); }
bool Has(const Calls& c, const char* m) { return At(c, m) >= 0; }
std::string Joined(const Calls& c) { return test::JoinedCalls(c); }

class ZombieAttackClips : public ::testing::Test {
protected:
    ZombieAttackClips() {
        test::UseShippedAssets();
        engine::Assets::ClearCache();
        engine::ComponentRegistry::Global().Register<ClipListener>("ClipListener");
        engine::AnimationSystem::Of(world.engine());
    }

    // The kind's override set, as its template names it.
    std::string OverrideSetOf(const std::string& kind) {
        engine::GameObject* z = engine::Instantiate("enemies/" + kind, {0, 0, -50}, engine::Quaternion(1, 0, 0, 0));
        EXPECT_TRUE(z) << kind;
        if (!z) return "";
        const std::string set = z->GetComponent<engine::Animator>()->overrideSet.name;
        engine::Destroy(z);
        world.Step();
        return set;
    }

    // Plays "state" `state` on the zombie rig with the kind's clips; the events raised until the clip
    // has ended, and the clip's length.
    Calls Play(const std::string& overrides, game::ZombieState state, float& length) {
        engine::GameObject* root = world.engine().CreateObject("Zombie");
        engine::Instantiate(engine::Assets::Get<engine::Template>("rigs/zombie"), &root->transform());
        root->AddComponent<ClipListener>();
        auto* a = root->AddComponent<engine::Animator>();
        a->controller = engine::Assets::Get<engine::AnimatorController>("zombie");
        a->SetOverrideSet(overrides);
        world.Step(5);
        a->SetInteger(game::kZombieStateParameter, static_cast<int>(state));
        world.Step(1);
        const engine::AnimationClip* clip = a->CurrentClip();
        length = clip ? clip->length : 0;
        ClipListener::Clear();
        world.Step(static_cast<int>(length * 60) + 30);
        Calls out = ClipListener::Methods();
        engine::Destroy(root);
        world.Step();
        return out;
    }

    test::World world;
};

TEST_F(ZombieAttackClips, EveryKindsAttacksRaiseTheirEventsInAWorkingOrder) {
    struct Case {
        const char* kind;
        game::ZombieState state;
        const char* special;  // the kind's own event in this attack, "" for none
        bool blow;            // the attack strikes with a hit volume
        bool knockBack;       // a blow in it also throws the player back
    };
    using enum game::ZombieState;
    const Case cases[] = {
        {"Walker", AttackA, "", true, false},          {"Walker", AttackB, "", true, false},
        {"Runner", AttackA, "", true, false},          {"Runner", AttackB, "", true, false},
        {"Leaper", AttackA, "", true, true},           {"Leaper", AttackB, "", true, false},
        {"Spitter", AttackA, "", true, false},         {"Spitter", AttackB, "VomitAttack", false, false},
        {"Brute", AttackA, "AreaHit", true, true},     {"Brute", AttackB, "", true, false},
        {"Bloater", AttackA, "", true, false},         {"Bloater", AttackB, "", true, false},
        {"BossBrute", AttackA, "AreaHit", true, true}, {"BossRunner", AttackA, "", true, false},
        {"BossBloater", AttackB, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " state " + std::to_string(static_cast<int>(c.state)));
        float length = 0;
        const Calls calls = Play(OverrideSetOf(c.kind), c.state, length);
        SCOPED_TRACE(Joined(calls));
        // Long enough to dodge, short enough to keep the pressure on.
        EXPECT_GE(length, 1.0f);
        EXPECT_LE(length, 3.5f);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "EndAttack");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndAttack"), 1);
        EXPECT_TRUE(Has(calls, "PlayAttackSound") || Has(calls, "PlayAttackSound2"));
        if (c.blow) {
            const long open = At(calls, "CanHitTrue"), close = At(calls, "CanHitFalse");
            const long armed = std::max(At(calls, "AttackWeapon1"), At(calls, "AttackWeapon2"));
            ASSERT_GE(open, 0);
            EXPECT_LT(open, close);
            EXPECT_GE(armed, 0);
            EXPECT_LT(armed, close);
        } else {
            EXPECT_FALSE(Has(calls, "CanHitTrue"));
        }
        if (c.knockBack) {
            const long from = At(calls, "CanThrowTrue"), to = At(calls, "CanThrowFalse");
            ASSERT_GE(from, 0);
            EXPECT_LT(from, to);
            EXPECT_LE(At(calls, "CanHitTrue"), from);
        } else {
            EXPECT_FALSE(Has(calls, "CanThrowTrue"));
        }
        if (*c.special) {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(c.special)), 1);
        }
        for (const char* other : {"AreaHit", "VomitAttack"}) {
            if (std::string(other) == c.special) continue;
            EXPECT_FALSE(Has(calls, other)) << other;
        }
    }
}

TEST_F(ZombieAttackClips, EveryKindsHitReactionEndsWithEndTakeHit) {
    for (const char* kind :
         {"Walker", "Runner", "Leaper", "Spitter", "Brute", "Bloater", "BossBrute", "BossRunner", "BossBloater"}) {
        float length = 0;
        const Calls calls = Play(OverrideSetOf(kind), game::ZombieState::HitReaction, length);
        EXPECT_EQ(calls, (Calls{"EndTakeHit"})) << kind;
        EXPECT_GE(length, 0.4f) << kind;
        EXPECT_LE(length, 1.2f) << kind;
    }
}

}  // namespace
