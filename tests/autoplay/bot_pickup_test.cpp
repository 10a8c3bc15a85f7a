// The bot and what zombies leave: in the walled test yard with the real player, a real walker
// that always drops an ammunition box; the bot shoots it, walks over to the box once nobody is
// near and takes it into the reserve.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/object_builder.h"
#include "engine/modules.h"
#include "engine/platform/application.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_drop.h"
#include "game/enemies/item.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vector3;

TEST(BotPickups, AKillDropsAnAmmunitionBoxThatTheBotTakes) {
    test::World world;
    engine::Screen::SetActualSize(1280, 720);
    test::UseShippedAssets();
    engine::Assets::ClearCache();
    engine::InstallSystems(world.engine(), {});
    engine::Random::InitState(4);
    ASSERT_TRUE(world.LoadScene("PlayerTest"));
    world.Step(2);
    GameObject* player = world.engine().FindWithTag("Player");
    ASSERT_TRUE(player);
    auto& wc = *player->GetComponent<game::WeaponController>();

    // A walker 12 m ahead, to one side, that is sure to leave ammunition and no cash.
    const Vector3 p = player->transform().position();
    const Vector3 ahead = player->transform().forward();
    GameObject* walker = engine::Instantiate(std::string("enemies/Walker"), Vector3(p.x, 0, p.z) + ahead * 12.f,
                                             engine::Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(walker);
    const engine::Ref<GameObject> walkerRef(walker);
    auto* drop = walker->GetComponent<game::EnemyDrop>();
    ASSERT_TRUE(drop) << "every zombie kind drops";
    drop->ammoDropChance = 100;
    drop->cashDropChance = -1;

    // A reserve well below its capacity, which a box would otherwise top up only in part.
    game::WeaponStats* inHand = wc.curWeapon->GetComponent<game::WeaponStats>();
    ASSERT_TRUE(inHand);
    inHand->curAmmo = 20;
    auto rounds = [&] { return inHand->curAmmo + inHand->curClipAmmo; };

    game::AutoplayOptions o;
    o.fromMenu = false;
    o.level = "PlayerTest";
    game::AutoplayBot bot(world.engine(), o);
    auto box = [&]() -> GameObject* {
        for (GameObject* r : world.engine().RootsInSearchOrder())
            if (auto* item = r->GetComponent<game::Item>(); item && item->ammoBox) return r;
        return nullptr;
    };
    bool dropped = false;
    int roundsAtDrop = 0;
    for (int frame = 0; frame < 60 * 40 && bot.pickupsTaken() == 0; ++frame) {
        bot.BeforeFrame();
        world.Step();
        if (!dropped && box()) {
            dropped = true;
            roundsAtDrop = rounds();
        }
    }
    ASSERT_TRUE(dropped) << "the bot killed the walker and it left a box";
    EXPECT_TRUE(!walkerRef || walkerRef->GetComponent<game::Enemy>()->curHealth <= 0) << "the walker is dead";
    EXPECT_EQ(bot.pickupsTaken(), 1) << "the bot walked to the box";
    EXPECT_FALSE(box()) << "and took it";
    world.Step();
    EXPECT_EQ(wc.curWeapon->GetComponent<game::WeaponStats>(), inHand) << "the same weapon in hand";
    EXPECT_EQ(rounds(), roundsAtDrop + inHand->maxClipAmmo) << "a clip's worth more, and no shot since";
    EXPECT_EQ(bot.phase(), game::AutoplayBot::Phase::Playing) << bot.failure();
}

}  // namespace
