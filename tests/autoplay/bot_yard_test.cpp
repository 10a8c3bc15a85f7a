// The bot in the walled test yard with the real player and HUD, against posts that stand in for
// zombies: it turns to them with the look area, fires with the fire button, backs off and keeps
// off the walls, and uses the keys for medkits, reloads and switches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/modules.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/application.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy.h"
#include "game/player/player_health.h"
#include "game/state/player_stats.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class BotYard : public ::testing::Test {
protected:
    BotYard() {
        engine::Screen::SetActualSize(1280, 720);
        test::UseShippedAssets();
        engine::Assets::ClearCache();
        engine::InstallSystems(world.engine(), {});
        engine::Random::InitState(3);
        EXPECT_TRUE(world.LoadScene("PlayerTest"));
        world.engine().FindWithTag("GameController")->GetComponent<game::PlayerStats>()->medkitCount = 1;
        world.Step(2);
        player = world.engine().FindWithTag("Player");
    }

    // A post where a zombie would stand: a living zombie's health and body collider on the
    // zombies' layer, and no behaviour (it neither walks nor hits).
    GameObject* Post(Vector3 at) {
        GameObject* o = world.engine().CreateObject("Post");
        o->tag = "Enemy";
        o->layer = 11;
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->center = {0, 0.9f, 0};
        box->size = {0.6f, 1.8f, 0.6f};
        o->AddComponent<game::Enemy>()->SetEnabled(false);
        return o;
    }

    // A wall 6 m wide across the view 4 m ahead of the player, with a post 9 m ahead behind it.
    void PostBehindAWall() {
        const Vector3 p = player->transform().position();
        GameObject* wall = world.engine().CreateObject("Screen");
        wall->transform().SetPosition({p.x, 1.5f, p.z + 4});
        wall->AddComponent<engine::BoxCollider>()->size = {6, 3, 0.4f};
        Post({p.x, 0, p.z + 9});
    }

    void Play(game::AutoplayBot& bot, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            bot.BeforeFrame();
            world.Step();
        }
    }

    game::AutoplayOptions Here() {
        game::AutoplayOptions o;
        o.fromMenu = false;
        o.level = "PlayerTest";
        return o;
    }

    float YawErrorTo(const Vector3& p) const {
        const Vector3 f = player->transform().forward();
        const Vector3 d = p - player->transform().position();
        float e = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
        while (e > 3.14159265f) e -= 6.2831853f;
        while (e < -3.14159265f) e += 6.2831853f;
        return std::abs(e) * 180.f / 3.14159265f;
    }

    game::WeaponController& wc() { return *player->GetComponent<game::WeaponController>(); }

    test::World world;
    GameObject* player = nullptr;
};

TEST_F(BotYard, TurnsToATargetBehindAndFiresAtIt) {
    ASSERT_NE(player, nullptr);
    const Vector3 p = player->transform().position();
    // Behind and to the left, at different heights: the bot turns the body and pitches the camera.
    for (Vector3 offset : {Vector3(-6, 0, -9), Vector3(8, 0, 3)}) {
        SCOPED_TRACE(offset.x);
        GameObject* post = Post({p.x + offset.x, 0, p.z + offset.z});
        game::AutoplayBot bot(world.engine(), Here());
        Play(bot, 2.5);
        EXPECT_EQ(bot.phase(), game::AutoplayBot::Phase::Playing) << bot.failure();
        EXPECT_LT(YawErrorTo(post->transform().position()), 3.f);
        EXPECT_GT(bot.framesFiring(), 20);
        EXPECT_GT(bot.cartridgesFired(), 0);
        world.engine().Destroy(post);
        world.Step();
    }
}

TEST_F(BotYard, HoldsFireWhileAWallHidesTheTarget) {
    ASSERT_NE(player, nullptr);
    PostBehindAWall();
    game::AutoplayBot bot(world.engine(), Here());
    Play(bot, 2);
    EXPECT_EQ(bot.framesFiring(), 0);
    EXPECT_EQ(bot.cartridgesFired(), 0);
}

TEST_F(BotYard, BacksAwayFromACloseZombieWithoutRunningIntoTheWall) {
    ASSERT_NE(player, nullptr);
    // Against the yard's east wall (x = 20), a zombie coming from the west: backing off east is
    // blocked, so the bot has to slip off sideways.
    player->transform().SetPosition({18.6f, 1, 0});
    world.Step();
    GameObject* post = Post({15.5f, 0, 0});
    game::AutoplayBot bot(world.engine(), Here());
    float closestToWall = 1e9f;
    for (int i = 0; i < 150; ++i) {
        bot.BeforeFrame();
        world.Step();
        closestToWall = std::min(closestToWall, 20.f - player->transform().position().x);
    }
    const Vector3 at = player->transform().position();
    const float d = glm::length(Vector3(at.x, 0, at.z) - Vector3(post->transform().position().x, 0, 0));
    EXPECT_GT(d, 4.5f) << "out of the zombie's reach";
    // The wall's face is 0.25 m from its middle and the body 0.35 m round: 0.6 is touching.
    EXPECT_GT(closestToWall, 0.65f) << "kept off the wall";
}

TEST_F(BotYard, MedkitAtLowHealthReloadOnlyWhenNobodyIsClose) {
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* what;
        float health;
        int medkits;
        int clip;          // rounds left in the clip
        float zombieAway;  // metres; 0: no zombie
        bool heals, reloads;
    } cases[] = {
        {"hurt, a medkit", 30, 1, -1, 0, true, false},
        {"hurt, no medkit", 30, 0, -1, 0, false, false},
        {"barely hurt", 80, 1, -1, 0, false, false},
        {"clip low, alone", 100, 1, 1, 0, false, true},
        {"clip low, zombie close", 100, 1, 1, 3.5f, false, false},
        {"clip full", 100, 1, -1, 0, false, false},
    };
    game::PlayerHealth& health = *player->GetComponent<game::PlayerHealth>();
    const Vector3 p = player->transform().position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        health.curHealth = c.health;
        wc().healthKitCount = c.medkits;
        wc().healTimer = 0;
        game::WeaponStats& inHand = *wc().curWeapon->GetComponent<game::WeaponStats>();
        inHand.curClipAmmo = c.clip < 0 ? inHand.maxClipAmmo : c.clip;
        inHand.curAmmo = 60;
        GameObject* post = c.zombieAway > 0 ? Post({p.x, 0, p.z + c.zombieAway}) : nullptr;
        world.Step();
        {
            game::AutoplayBot bot(world.engine(), Here());
            Play(bot, 0.5);
            EXPECT_EQ(bot.medkitsPressed() > 0, c.heals);
            EXPECT_EQ(bot.reloadsPressed() > 0, c.reloads);
            if (c.heals) {
                EXPECT_FLOAT_EQ(health.curHealth, c.health + wc().healAmount);
            }
            if (c.reloads) {
                EXPECT_TRUE(wc().reloadingNow() || inHand.curClipAmmo == inHand.maxClipAmmo);
            }
        }
        if (post) world.engine().Destroy(post);
        player->transform().SetPosition(p);
        world.Step(90);  // lets a reload or a swap finish
    }
}

TEST_F(BotYard, OutOfAmmunitionItClosesInWithTheMachete) {
    ASSERT_NE(player, nullptr);
    // Both firearms run dry (the second takes its rounds when it first comes out, so empty it
    // then too); the controller swaps to the machete by itself.
    for (int i = 0; i < 300 && wc().activeWeapon != 3; ++i) {
        for (GameObject* w : {wc().weapon1.get(), wc().weapon2.get()}) {
            auto* stats = w->GetComponent<game::WeaponStats>();
            stats->curAmmo = 0;
            stats->curClipAmmo = 0;
        }
        world.Step();
    }
    ASSERT_EQ(wc().activeWeapon, 3);
    const Vector3 p = player->transform().position();
    GameObject* post = Post({p.x + 2, 0, p.z + 7});
    game::AutoplayBot bot(world.engine(), Here());
    bool swung = false;
    for (int i = 0; i < 240; ++i) {
        bot.BeforeFrame();
        world.Step();
        swung = swung || wc().meleeAttacking;
    }
    const Vector3 d = post->transform().position() - player->transform().position();
    EXPECT_LT(std::hypot(d.x, d.z), 2.2f);
    EXPECT_TRUE(swung);
}

TEST_F(BotYard, WithTheMacheteItStepsBackToSwingRoom) {
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 300 && wc().activeWeapon != 3; ++i) {
        for (GameObject* w : {wc().weapon1.get(), wc().weapon2.get()}) {
            auto* stats = w->GetComponent<game::WeaponStats>();
            stats->curAmmo = 0;
            stats->curClipAmmo = 0;
        }
        world.Step();
    }
    ASSERT_EQ(wc().activeWeapon, 3);
    const Vector3 p = player->transform().position();
    GameObject* post = Post({p.x, 0, p.z + 0.7f});  // pressed against the player
    game::AutoplayOptions o = Here();
    o.meleeNear = 1.3f;  // the post stands in for a body: its aim point sits lower than a head
    o.meleeReach = 1.9f;
    game::AutoplayBot bot(world.engine(), o);
    bool swung = false;
    for (int i = 0; i < 120; ++i) {
        bot.BeforeFrame();
        world.Step();
        swung = swung || wc().meleeAttacking;
    }
    const Vector3 d = post->transform().position() - player->transform().position();
    EXPECT_GT(std::hypot(d.x, d.z), 1.0f) << "backed off to swing room";
    EXPECT_LT(std::hypot(d.x, d.z), 2.0f) << "and no farther than the blade reaches";
    EXPECT_TRUE(swung);
}

TEST_F(BotYard, ThrowsAGrenadeAtAGroupAndOnlyAtAGroup) {
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* what;
        int posts;
        float ahead;
        bool throws;
    };
    const Case cases[] = {
        {"three round a point 12 m off", 3, 12, true},
        {"two only", 2, 12, false},
        {"three beyond 16 m", 3, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wc().grenadeKitCount = 2;
        const Vector3 p = player->transform().position();
        const Vector3 centre(p.x + 3, 0, p.z + c.ahead);
        std::vector<GameObject*> posts;
        for (int i = 0; i < c.posts; ++i)
            posts.push_back(Post(
                centre +
                Vector3(std::cos(2.1f * static_cast<float>(i)), 0, std::sin(2.1f * static_cast<float>(i))) * 1.5f));
        game::AutoplayBot bot(world.engine(), Here());
        GameObject* thrown = nullptr;
        for (int i = 0; i < 180 && !thrown; ++i) {
            bot.BeforeFrame();
            world.Step();
            for (GameObject* o : world.engine().RootsInSearchOrder())
                if (o->name == "GrenadeThrowable" && !o->markedForDestroy()) thrown = o;
        }
        EXPECT_EQ(bot.grenadesThrown(), c.throws ? 1 : 0);
        EXPECT_EQ(thrown != nullptr, c.throws);
        if (thrown) {
            engine::Ref<GameObject> g(thrown);
            Vector3 last = thrown->transform().position();
            for (int i = 0; i < 200 && g; ++i) {
                last = g->transform().position();
                world.Step();
            }
            EXPECT_LT(std::hypot(last.x - centre.x, last.z - centre.z), 3.f) << "it falls among them";
        }
        for (GameObject* o : posts) engine::Destroy(o);
        world.Step(60);
    }
}

TEST_F(BotYard, GivesUpWhenNothingHappens) {
    game::AutoplayOptions o = Here();
    o.stallSeconds = 2;
    game::AutoplayBot bot(world.engine(), o);
    Play(bot, 2.5);
    EXPECT_EQ(bot.phase(), game::AutoplayBot::Phase::Failed);
    EXPECT_NE(bot.failure().find("stuck"), std::string::npos) << bot.failure();
}

TEST_F(BotYard, AnAutomaticWeaponFiresInBurstsAtAFarTarget) {
    ASSERT_NE(player, nullptr);
    engine::Input::QueueKey(engine::KeyCode::Q, true);  // to slot 2, the carbine
    world.Step();
    engine::Input::QueueKey(engine::KeyCode::Q, false);
    world.Step(90);
    ASSERT_EQ(wc().activeWeapon, 2);
    ASSERT_EQ(wc().fireRate, 0.f) << "slot 2 fires as long as the button is held";
    const Vector3 p = player->transform().position();
    Post({p.x + 3, 0, p.z + 18});
    game::AutoplayBot bot(world.engine(), Here());
    Play(bot, 4);
    // The recoil throws the gun off a target 18 m away within a few rounds: the bot lets go and
    // fires again once it has settled, instead of emptying the clip into the sky.
    EXPECT_GE(bot.firePresses(), 3);
    EXPECT_GT(bot.cartridgesFired(), 5);
}

TEST_F(BotYard, GoesRoundAWallToFindAZombieItCannotSee) {
    ASSERT_NE(player, nullptr);
    const Vector3 p = player->transform().position();
    PostBehindAWall();
    game::AutoplayBot bot(world.engine(), Here());
    Play(bot, 8);
    EXPECT_GT(bot.cartridgesFired(), 0) << "found it and fired";
    EXPECT_GT(std::abs(player->transform().position().x - p.x), 2.f) << "went round the wall's end";
}

}  // namespace
