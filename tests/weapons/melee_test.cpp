// The machete through the real player: the fire and charge buttons start the swings, the swing
// clips open and close the blade's hit window, and the blade's trigger cuts zombie parts set up
// around where the blade passes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "game/enemies/die.h"
#include "game/weapons/player_melee_weapon.h"
#include "shot_fixture.h"

namespace playertest {
namespace {

inline const char* kCharge = "Player/HUD/ChargeButton";
inline const char* kEdge =
    "Player/Camera/Recoil/Sway/Arms/RightUpperArm/RightLowerArm/RightHand/MeleeHolder/Machete/Edge";

class Melee : public Shots {
protected:
    // The machete in hand, the player high up and still.
    void TakeMachete(bool bloodEffects = true) {
        Begin(bloodEffects);
        Tap(kMelee);
        Seconds(1.2);
        ASSERT_EQ(wc().activeWeapon, 3);
        ASSERT_TRUE(Find(kEdge)->activeInHierarchy());
        blade = Find(kEdge)->GetComponent<game::PlayerMeleeWeapon>();
    }
    // A zombie part around the resting blade, so big that the whole swing stays inside it.
    Zombie AroundTheBlade(const std::string& tag = "EnemyPart") {
        const Vector3 at = Find(kEdge)->transform().position();
        const float ahead = at.z - kPlayerAt.z;
        Zombie z = AddZombie(tag, ahead, {3, 3, 3});
        z.part->transform().SetPosition(at);
        z.root->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
        z.part->GetComponent<engine::Rigidbody>()->isKinematic = true;
        return z;
    }
    int BloodCount() {
        int n = 0;
        for (GameObject* o : world.engine().RootsInSearchOrder())
            if (o->name == "ImpactBlood" && !o->markedForDestroy()) ++n;
        return n;
    }
    // A whole swing from the buttons held, until it ends.
    void Swing(std::initializer_list<const char*> buttons) {
        int finger = 3;
        for (const char* b : buttons) engine::Input::QueueTouchDown(finger++, Centre(b));
        world.Step();
        finger = 3;
        for (const char* b : buttons) engine::Input::QueueTouchUp(finger++, Centre(b));
        world.Step();
        bloodSeen = 0;
        for (int i = 0; i < 120 && wc().meleeAttacking; ++i) {
            world.Step();
            bloodSeen = std::max(bloodSeen, BloodCount());
        }
        ASSERT_FALSE(wc().meleeAttacking);
    }
    game::PlayerMeleeWeapon* blade = nullptr;
    int bloodSeen = 0;  // most blood effects alive at once during the last swing
};

TEST_F(Melee, ABladeRestingInsideAPartCutsItOnceWhenTheSwingOpensTheWindow) {
    TakeMachete(false);  // blood off in the settings: the blade still spills it
    Zombie z = AroundTheBlade();
    world.Step(5);
    EXPECT_EQ(z.enemy->curHealth, 100) << "the part entered the blade outside any swing";
    EXPECT_EQ(BloodCount(), 0);
    Swing({kFire});
    EXPECT_EQ(z.enemy->curHealth, 100 - blade->damage) << "one cut per swing, never two";
    EXPECT_TRUE(z.enemy->takeHit) << "the zombie's hit reaction";
    EXPECT_EQ(bloodSeen, 1);
    Seconds(blade->threshold);
    Swing({kFire});
    EXPECT_EQ(z.enemy->curHealth, 100 - 2 * blade->damage) << "the next swing cuts again";
}

TEST_F(Melee, OneCutWithinTheThresholdWhateverTheBladeMeets) {
    struct Case {
        const char* what;
        int zombies;
        int partsEach;
    };
    TakeMachete();
    for (const Case& c : {Case{"two parts of one zombie", 1, 2}, Case{"parts of two zombies", 2, 1}}) {
        SCOPED_TRACE(c.what);
        std::vector<Zombie> zs;
        for (int i = 0; i < c.zombies; ++i) {
            zs.push_back(AroundTheBlade());
            for (int k = 1; k < c.partsEach; ++k) {
                GameObject* extra = engine::CreateObject("Part2", &zs.back().root->transform());
                extra->tag = "EnemyHead";
                extra->layer = 12;
                extra->transform().SetPosition(zs.back().part->transform().position());
                extra->AddComponent<engine::BoxCollider>()->size = {3, 3, 3};
                auto* rb = extra->AddComponent<engine::Rigidbody>();
                rb->isKinematic = true;
                extra->AddComponent<game::Base>()->baseParent = zs.back().root;
            }
        }
        world.Step(3);
        Swing({kFire});
        int total = 0;
        for (const Zombie& z : zs) total += 100 - z.enemy->curHealth;
        EXPECT_EQ(total, blade->damage);
        for (const Zombie& z : zs) engine::Destroy(z.root);
        Seconds(1);
    }
}

TEST_F(Melee, AChargedSwingDealsThePowerfulDamageToBodyAndHeadAlike) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> buttons;
        const char* tag;
        bool charged;
    };
    const Case cases[] = {
        {"fire, body", {kFire}, "EnemyPart", false},
        {"charge button, body", {kCharge}, "EnemyPart", true},
        {"charge button, head", {kCharge}, "EnemyHead", true},
        {"fire and charge held together", {kFire, kCharge}, "EnemyPart", true},
    };
    TakeMachete();
    for (const Case& c : cases) {
        Zombie z = AroundTheBlade(c.tag);
        world.Step(3);
        Swing(c.buttons);
        EXPECT_EQ(100 - z.enemy->curHealth, c.charged ? blade->powerfulDamage : blade->damage) << c.what;
        engine::Destroy(z.root);
        Seconds(1);
    }
}

TEST_F(Melee, ADeadZombieBleedsButTakesNoDamage) {
    TakeMachete();
    Zombie z = AroundTheBlade();
    auto* die = z.root->AddComponent<game::Die>();
    die->SetEnabled(false);
    die->death = true;
    z.enemy->curHealth = 0;
    world.Step(3);
    Swing({kFire});
    EXPECT_EQ(z.enemy->curHealth, 0);
    EXPECT_FALSE(z.enemy->takeHit);
    EXPECT_EQ(bloodSeen, 1);
    EXPECT_TRUE(blade->canDamage) << "no cut: the blade is not blocked";
}

TEST_F(Melee, APartEnteringOutsideTheHitWindowIsNotCut) {
    TakeMachete();
    Zombie z = AroundTheBlade();
    world.Step(10);
    blade->OnTriggerEnter(*z.part->GetComponent<engine::Collider>());  // as if it entered again
    EXPECT_EQ(z.enemy->curHealth, 100);
    Zombie wall = AroundTheBlade("Wall");
    world.Step(3);
    Swing({kFire});
    EXPECT_EQ(z.enemy->curHealth, 100 - blade->damage) << "the wall is no zombie part and blocks nothing";
    EXPECT_EQ(wall.enemy->curHealth, 100);
}

// The shipped walker, standing in front of the player on the yard's ground: the swing's arc must
// reach its body from point blank (bodies touching) to the distance the bot closes in to.
TEST_F(Melee, ASwingCutsAWalkerStandingInArmsReach) {
    world.engine().AddSystem(std::make_unique<engine::NavigationSystem>());
    world.Step(2);
    Tap(kMelee);
    Seconds(1.2);
    ASSERT_EQ(wc().activeWeapon, 3);
    for (float ahead : {0.6f, 0.8f, 1.1f, 1.4f}) {
        SCOPED_TRACE(ahead);
        const Vector3 p = player()->transform().position();
        GameObject* walker = engine::Instantiate("enemies/Walker", {p.x, 0, p.z + ahead},
                                                 engine::math::Euler(0, 180, 0));
        ASSERT_TRUE(walker);
        auto* enemy = walker->GetComponent<game::Enemy>();
        enemy->SetEnabled(false);  // it stands where it was put, its hips on as near the player
        walker->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        walker->GetComponent<game::Die>()->closeToPlayer = true;
        world.Step(3);
        const int before = enemy->curHealth;
        Swing({kFire});
        EXPECT_EQ(before - enemy->curHealth, Find(kEdge)->GetComponent<game::PlayerMeleeWeapon>()->damage);
        engine::Destroy(walker);
        Seconds(1);
    }
}

}  // namespace
}  // namespace playertest
