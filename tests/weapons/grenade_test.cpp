// Hand grenades through the real player: the grenade button, the throw clip's release, the thrown
// template's flight over the yard's flat ground, the fuse and the blast.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenade_fuse.h"
#include "player/player_fixture.h"

namespace playertest {
namespace {

using engine::Vector3;

inline const char* kGrenadeButton = "Player/HUD/GrenadeButton";

class Grenades : public PlayerWorld {
protected:
    void Give(int n) {
        stats().grenadeCount = n;
        save().grenadeCount = n;
    }
    GameObject* Thrown() {
        for (GameObject* o : world.engine().RootsInSearchOrder())
            if (o->GetComponent<game::Grenade>() && !o->markedForDestroy()) return o;
        return nullptr;
    }
};

// Where a throw with the view turned `pitchPixels` of a drag up (negative: down) ends, in metres
// along the ground from the player, with the first touch of the ground.
struct Throw {
    float landed = -1;
    float rest = -1;
};

class Throws : public Grenades {
protected:
    void Pitch(float dy) {
        const Vector2 at = Centre("Player/HUD/LookArea") + Vector2(0, 100);
        engine::Input::QueueTouchDown(1, at);
        world.Step();
        engine::Input::QueueTouchMove(1, at + Vector2(0, dy));
        world.Step();
        engine::Input::QueueTouchUp(1, at + Vector2(0, dy));
        world.Step(2);
    }
    Throw ThrowOne() {
        Throw t;
        const Vector3 start = player()->transform().position();
        Tap(kGrenadeButton);
        GameObject* g = nullptr;
        for (int i = 0; i < 120 && !(g = Thrown()); ++i) world.Step();
        EXPECT_TRUE(g) << "the throw clip's release spawns the grenade";
        if (!g) return t;
        engine::Ref<GameObject> ref(g);
        auto* grenade = g->GetComponent<game::Grenade>();
        Vector3 last = g->transform().position();
        auto along = [&](const Vector3& p) { return glm::length(Vector3(p.x - start.x, 0, p.z - start.z)); };
        for (int i = 0; i < 600 && ref && !grenade->exploded(); ++i) {
            world.Step();
            if (!ref) break;
            last = g->transform().position();
            if (t.landed < 0 && last.y < 0.12f) t.landed = along(last);
        }
        t.rest = along(last);
        world.Step(60);  // the blast is over, the arms are free again
        return t;
    }
};

TEST_F(Throws, ALevelThrowLandsTwelveToEighteenMetresAheadAndStaysThere) {
    Give(5);
    world.Step(30);  // settled on the ground
    const Throw t = ThrowOne();
    EXPECT_GE(t.landed, 12.f);
    EXPECT_LE(t.landed, 18.f);
    EXPECT_LE(t.rest, 18.f) << "it comes to rest near where it fell";
}

TEST_F(Throws, LookingDownThrowsShorter) {
    Give(5);
    world.Step(30);
    float previous = 1e9f;
    for (float dy : {0.f, -200.f, -80.f}) {  // level, then 30 degrees down, then 42 degrees down
        Pitch(dy);
        const Throw t = ThrowOne();
        EXPECT_LT(t.rest, previous - 2.f) << dy;
        EXPECT_GT(t.rest, 5.f) << dy;
        previous = t.rest;
    }
}

TEST_F(Grenades, AThrowSpendsOneGrenadeAtTheReleaseAndNoneLeftDoesNothing) {
    Give(1);
    world.Step(2);
    ASSERT_EQ(wc().grenadeKitCount, 1);
    Tap(kGrenadeButton);
    EXPECT_TRUE(wc().throwGrenade);
    EXPECT_EQ(stats().grenadeCount, 1) << "counted at the release, not at the press";
    for (int i = 0; i < 120 && !Thrown(); ++i) world.Step();
    ASSERT_TRUE(Thrown());
    EXPECT_EQ(wc().grenadeKitCount, 0);
    EXPECT_EQ(stats().grenadeCount, 0);
    EXPECT_EQ(save().grenadeCount, 0);
    ASSERT_TRUE(Thrown()->GetComponent<game::GrenadeFuse>());
    // The fuse goes with its grenade: read its ticks each frame while the grenade is there.
    int ticks = 0;
    for (int frame = 0; frame < 210; ++frame) {
        if (GameObject* live = Thrown())
            if (auto* fuse = live->GetComponent<game::GrenadeFuse>()) ticks = fuse->ticks();
        world.Step();
    }
    EXPECT_GE(ticks, 10) << "a fuse that ticks, faster toward the end";
    EXPECT_FALSE(Thrown()) << "exploded and gone";
    EXPECT_FALSE(wc().throwGrenade);
    Tap(kGrenadeButton);
    EXPECT_FALSE(wc().throwGrenade) << "no grenade left: the button does nothing";
    Seconds(1);
    EXPECT_FALSE(Thrown());
}

}  // namespace
}  // namespace playertest
