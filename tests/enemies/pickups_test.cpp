// What zombies leave behind and what the player picks up: EnemyDrop's rolls, the three kinds of
// Item, the shipped pickup templates in a physics world, and the looks and voices of zombies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/object_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/enemies/assaign_zombie.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_drop.h"
#include "game/enemies/item.h"
#include "game/enemies/random_cloth.h"
#include "game/enemies/random_material.h"
#include "game/player/player_health.h"
#include "game/state/atomic_file.h"
#include "game/state/menu_buttons.h"
#include "game/state/pickup_item_text.h"
#include "game/state/player_data.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// ---- EnemyDrop -----------------------------------------------------------------------------------

class Drops : public ::testing::Test {
protected:
    // Googletest's ASSERT macros can't be used in a constructor, so a failed load is recorded with
    // EXPECT and construction goes on. The zombie keeps EnemyDrop's default chances here; the
    // tests that depend on chances set both themselves. The pointers are taken after the first
    // step and used for the rest of the test.
    Drops() {
        world.WriteTemplate("items/TestAmmo",
                            R"({"name": "TestAmmo", "components": [{"type": "Item", "ammoBox": true}]})");
        world.WriteTemplate("items/TestCash",
                            R"({"name": "TestCash", "components": [{"type": "Item", "cash": true}]})");
        world.WriteScene("Yard", R"({"objects": [
            {"name": "Zombie", "position": [3, 0, -2], "components": [
                {"type": "Die", "useRagdoll": false},
                {"type": "EnemyDrop", "ammoDrop": "items/TestAmmo", "cashDrop": "items/TestCash"}]}]})");
        EXPECT_TRUE(world.LoadScene("Yard"));
        world.Step();
        zombie = world.engine().Find("Zombie");
        drop = zombie->GetComponent<game::EnemyDrop>();
    }
    // The pickups lying in the world: (ammunition boxes, cash pickups).
    std::pair<std::vector<GameObject*>, std::vector<GameObject*>> Pickups() {
        std::vector<GameObject*> ammo, cash;
        // Pickups are looked for among the root objects, and one already marked for destruction is
        // passed over. Whatever isn't an ammunition box counts as cash, which holds because the
        // two templates above set one flag apiece.
        for (GameObject* r : world.engine().RootsInSearchOrder())
            if (auto* item = r->GetComponent<game::Item>(); item && !r->markedForDestroy())
                (item->ammoBox ? ammo : cash).push_back(r);
        return {ammo, cash};
    }
    // Destroy marks the pickup and the step that follows lets the removal happen, so the next roll
    // starts from an empty yard. The zombie carries no Item and so stays.
    void Clear() {
        for (GameObject* r : world.engine().RootsInSearchOrder())
            if (r->GetComponent<game::Item>()) engine::Destroy(r);
        world.Step();
    }
    test::World world;
    // Borrowed from the world, which owns the objects. Both survive Clear, since it destroys roots
    // that carry an Item.
    GameObject* zombie = nullptr;
    game::EnemyDrop* drop = nullptr;
};

// The edges matter most. Chance 0 still drops on a roll of 0, because 0 <= 0. Chance 98 misses on
// a roll of 99 alone, and 99 already covers the whole range. The cash chance varies alongside to
// show that neither roll affects the other.
TEST_F(Drops, EachDropsWhenItsOwnRollIsAtOrBelowItsChance) {
    // Every pair of these chances, rolled with 300 seeds: the drops are exactly what the two rolls
    // (0..99, ammunition first) say.
    const std::vector<int> chances = {-1, 0, 1, 50, 98, 99, 100};
    for (int ammoChance : chances)
        for (int cashChance : {0, 50, 100}) {
            drop->ammoDropChance = ammoChance;
            drop->cashDropChance = cashChance;
            int ammoDrops = 0;
            for (uint64_t seed = 1; seed <= 300; ++seed) {
                // The generator is seeded twice with the same value: first to read the two rolls
                // in advance, then to rewind it so that DropItem draws the same pair. This works
                // as long as DropItem draws ammunition before cash and makes both draws whatever
                // the first one gives. An extra draw, or a cash roll skipped after an ammunition
                // drop, would make the comparison with b fail.
                engine::Random::InitState(seed);
                const int a = engine::Random::Range(0, 100);
                const int b = engine::Random::Range(0, 100);
                engine::Random::InitState(seed);
                drop->DropItem();
                auto [ammo, cash] = Pickups();
                ASSERT_EQ(ammo.size(), a <= ammoChance ? 1u : 0u) << "ammo chance " << ammoChance << ", roll " << a;
                ASSERT_EQ(cash.size(), b <= cashChance ? 1u : 0u) << "cash chance " << cashChance << ", roll " << b;
                ammoDrops += static_cast<int>(ammo.size());
                Clear();
            }
            // The upper bound of Range is exclusive, so the highest roll is 99 and chances 99 and
            // 100 behave alike.
            if (ammoChance >= 99) {
                EXPECT_EQ(ammoDrops, 300) << "chance " << ammoChance << " always drops";
            }
            if (ammoChance < 0) {
                EXPECT_EQ(ammoDrops, 0) << "a negative chance never drops";
            }
        }
}

TEST_F(Drops, ChanceZeroStillDropsAboutOnceInAHundred) {
    // Cash is turned off with -1, which lies below the lowest roll. Ammunition then drops on one
    // roll out of a hundred, the 0, and 3000 rolls at 1/100 give the 30 expected below. The fixed
    // seed makes the count repeatable.
    drop->ammoDropChance = 0;
    drop->cashDropChance = -1;
    engine::Random::InitState(5);
    int drops = 0;
    for (int i = 0; i < 3000; ++i) {
        drop->DropItem();
        drops += static_cast<int>(Pickups().first.size());
        Clear();
    }
    EXPECT_GT(drops, 12);  // 30 expected
    EXPECT_LT(drops, 55);
}

TEST_F(Drops, OnceAtDeathRaisedAboveTheBody) {
    drop->ammoDropChance = 100;
    drop->cashDropChance = 100;
    world.Step(5);
    EXPECT_TRUE(Pickups().first.empty()) << "nothing while the zombie lives";
    // Setting the flag on Die is all the test does. EnemyDrop has to notice it during the next
    // step, since DropItem isn't called from here.
    zombie->GetComponent<game::Die>()->death = true;
    world.Step();
    auto [ammo, cash] = Pickups();
    ASSERT_EQ(ammo.size(), 1u);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_TRUE(drop->dropped);
    // The zombie was placed at height 0, so the box should lie at 0.5 and the cash at 1.0. The
    // different heights keep two pickups from the same body apart.
    const Vector3 at = zombie->transform().position();
    EXPECT_FLOAT_EQ(ammo[0]->transform().position().y, at.y + 0.5f);
    EXPECT_FLOAT_EQ(cash[0]->transform().position().y, at.y + 1.f);
    EXPECT_FLOAT_EQ(ammo[0]->transform().position().x, at.x);
    // Death stays set for these 30 frames and both chances are 100, so a second roll in one of
    // them would leave a second pickup of each kind.
    world.Step(30);
    EXPECT_EQ(Pickups().first.size(), 1u) << "rolled once";
    EXPECT_EQ(Pickups().second.size(), 1u);
}

TEST(DropsOutOfSight, ABodyRemovedAtOnceStillLeavesItsDrop) {
    // Killed far from the camera and unseen, the body goes in the frame of its death; its drop
    // is rolled before it goes.
    test::World world;
    world.WriteTemplate("items/TestAmmo", R"({"name": "TestAmmo", "components": [{"type": "Item", "ammoBox": true}]})");
    world.WriteScene("Yard", R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 2, 60], "components": [{"type": "Camera"}]},
        {"name": "Zombie", "tag": "Enemy", "components": [
            {"type": "MeshRenderer"},
            {"type": "Enemy", "enabled": false},
            {"type": "Die", "useRagdoll": false, "mRenderer": "Zombie"},
            {"type": "EnemyDrop", "ammoDrop": "items/TestAmmo", "ammoDropChance": 100, "cashDropChance": -1}]}]})");
    ASSERT_TRUE(world.LoadScene("Yard"));
    world.Step();
    GameObject* zombie = world.engine().Find("Zombie");
    ASSERT_TRUE(zombie);
    // Here the kill goes through the health value, not through Die's flag as in the test above, so
    // the whole chain from zero health to the body's removal has to run. The Enemy component is
    // disabled in the scene but still holds that health.
    zombie->GetComponent<game::Enemy>()->curHealth = 0;
    world.Step(2);
    EXPECT_FALSE(world.engine().Find("Zombie")) << "removed at once";
    // One box is the full expectation: ammunition is certain at chance 100, and cash is ruled out
    // by -1, with no cash template named either.
    int boxes = 0;
    for (GameObject* r : world.engine().RootsInSearchOrder())
        if (r->GetComponent<game::Item>()) ++boxes;
    EXPECT_EQ(boxes, 1);
}

// ---- Item ----------------------------------------------------------------------------------------

// The player with two firearms (30-round clips, 90 in reserve), the game controller and the HUD
// notice; pickups are made from inline templates and touched by calling their trigger.
class Pickup : public ::testing::Test {
protected:
    // SaveData and PlayerStats both start at 100 so that the cash tests can compare them. The
    // player has two colliders, the capsule and then the small box, which Touch picks by index.
    // The weapons go into the controller's slots after the first step, and a second step lets the
    // controller run with both slots filled before a test begins.
    Pickup() {
        world.WriteScene("Level1", R"({"objects": [
            {"name": "GameController", "tag": "GameController", "components": [
                {"type": "SaveData", "cash": 100}, {"type": "PlayerStats", "cash": 100}]},
            {"name": "Canvas", "tag": "Canvas", "components": [
                {"type": "PickupItemText", "pickup": "Canvas/Notice", "pickupText": "Canvas/Notice/Text"}],
             "children": [{"name": "Notice", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
            {"name": "Player", "tag": "Player", "components": [
                {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8},
                {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]},
                {"type": "PlayerHealth", "maxHealth": 100},
                {"type": "WeaponController"}]},
            {"name": "Rifle", "components": [{"type": "WeaponStats", "weaponController": "Player", "maxClipAmmo": 30, "maxAmmo": 90}]},
            {"name": "Carbine", "components": [{"type": "WeaponStats", "weaponController": "Player", "maxClipAmmo": 25, "maxAmmo": 150}]},
            {"name": "Zombie", "tag": "Enemy", "components": [{"type": "CapsuleCollider"}]}]})");
        EXPECT_TRUE(world.LoadScene("Level1"));
        world.Step();
        player = world.engine().Find("Player");
        wc = player->GetComponent<game::WeaponController>();
        rifleObject = world.engine().Find("Rifle");
        carbineObject = world.engine().Find("Carbine");
        wc->weapon1 = rifleObject;
        wc->weapon2 = carbineObject;
        health = player->GetComponent<game::PlayerHealth>();
        GameObject* gc = engine::FindWithTag("GameController");
        save = gc->GetComponent<game::SaveData>();
        stats = gc->GetComponent<game::PlayerStats>();
        world.Step();
    }
    // The flags are a piece of JSON pasted in right after the Item's type, so they must be a valid
    // comma-separated list of members without surrounding braces. Each call writes the template
    // again under the same name and makes a new pickup from it.
    GameObject* Make(const std::string& flags) {
        world.WriteTemplate("items/Test",
                            R"({"name": "Test", "components": [{"type": "SphereCollider", "isTrigger": true},
                                                                             {"type": "Item", )" +
                                flags + "}]}");
        GameObject* o = engine::Instantiate(std::string("items/Test"), {0, 0, 0}, {1, 0, 0, 0});
        world.Step();  // started: it has found the game controller
        return o;
    }
    // Calls the trigger directly, so the effect is there as soon as Touch returns, without a step.
    // The index counts through the toucher's colliders in the order GetComponents returns them and
    // isn't range-checked: the player has 0 and 1, the zombie 0.
    static void Touch(GameObject* item, GameObject* by, int collider = 0) {
        std::vector<engine::Collider*> cs = by->GetComponents<engine::Collider>();
        item->GetComponent<game::Item>()->OnTriggerEnter(*cs[static_cast<size_t>(collider)]);
    }
    // (the weapon out of hand is switched off, where finding by name does not look)
    game::WeaponStats* Stats(const std::string& name) {
        return (name == "Rifle" ? rifleObject : carbineObject)->GetComponent<game::WeaponStats>();
    }

    test::World world;
    GameObject* player = nullptr;
    GameObject* rifleObject = nullptr;
    GameObject* carbineObject = nullptr;
    game::WeaponController* wc = nullptr;
    game::PlayerHealth* health = nullptr;
    game::SaveData* save = nullptr;
    game::PlayerStats* stats = nullptr;
};

// Each weapon gains one clip of its own size, in hand or not: the rifle goes from 10 to 10 + 30 =
// 40, the carbine from 0 to 25. The unequal clip sizes would expose a fixed amount, and the
// part-filled clip of 4 would expose a reload.
TEST_F(Pickup, AmmunitionGoesToTheReserveNotTheClip) {
    game::WeaponStats* rifle = Stats("Rifle");
    game::WeaponStats* carbine = Stats("Carbine");
    rifle->curAmmo = 10;
    rifle->curClipAmmo = 4;
    carbine->curAmmo = 0;
    carbine->curClipAmmo = 0;
    GameObject* box = Make(R"("ammoBox": true)");
    Touch(box, player);
    EXPECT_EQ(rifle->curAmmo, 40);
    EXPECT_EQ(rifle->curClipAmmo, 4);
    EXPECT_EQ(carbine->curAmmo, 25);
    EXPECT_EQ(carbine->curClipAmmo, 0);
    // Checked before the step, so the trigger itself must mark the box; waiting for a later update
    // would leave it open to a second touch.
    EXPECT_TRUE(box->markedForDestroy());
    world.Step();
    EXPECT_EQ(wc->curAmmo, 40) << "the weapon in hand hands its new reserve to the controller";
}

TEST_F(Pickup, AHealthKitHealsThirtyUpToTheMaximum) {
    struct Case {
        float before, after;
    };
    // The third case is the clamp: 85 + 30 would be 115, and the maximum is 100. A new kit is made
    // for each case because a kit is used up when taken.
    for (const Case c : {Case{20, 50}, Case{50, 80}, Case{85, 100}, Case{100, 100}}) {
        health->curHealth = c.before;
        Touch(Make(R"("healthKit": true)"), player);
        world.Step();
        EXPECT_FLOAT_EQ(health->curHealth, c.after) << "from " << c.before;
    }
}

TEST_F(Pickup, CashPaysFromLowToOneBelowHighSavedAndShown) {
    std::set<int> paid;
    // The range 10 to 20 can pay ten different amounts, 10 to 19, and the checks below want to see
    // all of them. No seed is set here, so the number of rounds has to make a miss unlikely: one
    // given amount stays unseen in 150 even draws with a chance of about 0.9^150, roughly one in
    // seven million.
    for (int i = 0; i < 150; ++i) {
        const int before = save->cash;
        const int statsBefore = stats->cash;
        Touch(Make(R"("cash": true, "cashIncreaseLow": 10, "cashIncreaseHigh": 20)"), player);
        const int amount = save->cash - before;
        ASSERT_EQ(stats->cash - statsBefore, amount) << "counters and record move together";
        paid.insert(amount);
        // Read straight after the touch with no step between, so the notice must be written within
        // the trigger.
        EXPECT_EQ(world.engine().Find("Canvas/Notice/Text")->GetComponent<engine::Text>()->text,
                  "+" + std::to_string(amount));
    }
    EXPECT_EQ(*paid.begin(), 10);
    EXPECT_EQ(*paid.rbegin(), 19) << "the upper bound is never paid";
    EXPECT_EQ(paid.size(), 10u);
    EXPECT_TRUE(world.engine().Find("Canvas/Notice")->activeSelf());

    // The record on disk holds the money already.
    std::vector<uint8_t> bytes;
    std::string error;
    uint64_t fileSize = 0;
    // Reads the file back through the game's own decoder and compares it with the running total,
    // which after 150 payments lies between 100 + 150 * 10 = 1600 and 100 + 150 * 19 = 2950. A
    // record written before the last payment would differ from it.
    ASSERT_EQ(game::ReadFileStart(game::SaveData::FilePath(), 1 << 16, bytes, fileSize, error), game::ReadResult::Ok)
        << error;
    game::PlayerData d;
    ASSERT_TRUE(game::DecodePlayerData(bytes, d, error)) << error;
    EXPECT_EQ(d.cash, save->cash);
}

TEST_F(Pickup, CashTouchedBeforeItsFirstFrameIsStillPaid) {
    // A zombie dying at the player's feet drops cash inside the player: the physics step reports
    // the touch before the pickup has started.
    world.WriteTemplate("items/Fresh", R"({"name": "Fresh", "components": [
        {"type": "Item", "cash": true, "cashIncreaseLow": 5, "cashIncreaseHigh": 6}]})");
    // Made without Make, which would step the world and let the pickup start. Item therefore can't
    // rely on anything it looks up at its start when the trigger comes. The range 5 to 6 can pay
    // just 5, hence 105.
    GameObject* fresh = engine::Instantiate(std::string("items/Fresh"), {0, 0, 0}, {1, 0, 0, 0});
    Touch(fresh, player);
    EXPECT_EQ(save->cash, 105);
    EXPECT_EQ(stats->cash, 105);
}

TEST_F(Pickup, OnlyThePlayerTakesIt) {
    // Health is set below the maximum so that a wrongly applied kit would show, as 80.
    health->curHealth = 50;
    GameObject* kit = Make(R"("healthKit": true)");
    Touch(kit, world.engine().Find("Zombie"));
    world.Step();
    EXPECT_FALSE(kit->markedForDestroy());
    EXPECT_FLOAT_EQ(health->curHealth, 50);
}

TEST_F(Pickup, AllItsFlagsApplyOnceEvenWhenTwoOfThePlayersCollidersEnter) {
    health->curHealth = 40;
    game::WeaponStats* rifle = Stats("Rifle");
    rifle->curAmmo = 0;
    GameObject* all = Make(
        R"("healthKit": true, "ammoBox": true, "cash": true, "cashIncreaseLow": 7, "cashIncreaseHigh": 8)");
    Touch(all, player, 0);
    // The second touch comes in the same frame, while the pickup still exists although it is
    // marked for destruction. Applied twice, the flags would give 100 health, 60 rounds and 114
    // cash instead of 70, 30 and 107. The range 7 to 8 pins the payment to 7.
    Touch(all, player, 1);
    world.Step();
    EXPECT_FLOAT_EQ(health->curHealth, 70);
    EXPECT_EQ(rifle->curAmmo, 30);
    EXPECT_EQ(save->cash, 107);
    EXPECT_EQ(stats->cash, 107);
}

// ---- the shipped templates in a physics world ----------------------------------------------------

class ShippedPickups : public ::testing::Test {
protected:
    // Unlike the fixture above, this one sets up physics and animation, and does so before the
    // scene loads. Touches are then reported by the physics step as bodies overlap, which puts the
    // layers and the shipped colliders to the test as well.
    ShippedPickups() {
        engine::PhysicsSystem::Of(world.engine());
        engine::AnimationSystem::Of(world.engine());
        test::UseAssetsOver(world.assetsDir().string());  // the shipped pickups, their clip and materials
        // The player's body as the game has it (layer 8, a dynamic capsule), a zombie's living body
        // (layer 11) and one of its parts (layer 12), all walking in from 5 m away.
        world.WriteScene("Yard", R"({"objects": [
            {"name": "GameController", "tag": "GameController", "components": [{"type": "SaveData"}, {"type": "PlayerStats"}]},
            {"name": "Player", "tag": "Player", "layer": 8, "position": [-5, 1, 0], "components": [
                {"type": "Rigidbody", "mass": 10, "isKinematic": true},
                {"type": "CapsuleCollider", "center": [0, -0.1, 0], "radius": 0.35, "height": 1.8},
                {"type": "PlayerHealth", "maxHealth": 100}, {"type": "WeaponController"}]},
            {"name": "Zombie", "tag": "Enemy", "layer": 11, "position": [5, 1, 0], "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}]},
            {"name": "Arm", "tag": "EnemyPart", "layer": 12, "position": [5, 1, 3], "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.2, 0.6, 0.2]}]},
            {"template": "items/HealthKit", "name": "Kit", "position": [0, 0.45, 0]}]})");
        EXPECT_TRUE(world.LoadScene("Yard"));
        world.Step();
        // A line logged while loading or in the first step counts as a failure, so a problem the
        // engine merely reports in a shipped template doesn't go unnoticed.
        for (const auto& line : world.logLines()) ADD_FAILURE() << line;
    }
    // Moves `who` to `to` over a second, a little at a time.
    void WalkTo(GameObject* who, Vector3 to) {
        // The start is read once and each position is worked out from it, so rounding doesn't add
        // up and the last step, 60/60, ends on the target. Five metres in 60 steps is about 8 cm a
        // step, well under the 0.35 m radius of the player's capsule, so a body can't jump over a
        // pickup between two physics steps.
        const Vector3 from = who->transform().position();
        for (int i = 1; i <= 60; ++i) {
            who->transform().SetPosition(from + (to - from) * (static_cast<float>(i) / 60.f));
            world.Step();
        }
    }
    test::World world;
};

TEST_F(ShippedPickups, ThePlayerWalkingOverAHealthKitTakesItZombiesDoNot) {
    GameObject* kit = world.engine().Find("Kit");
    ASSERT_TRUE(kit);
    auto* health = world.engine().Find("Player")->GetComponent<game::PlayerHealth>();
    health->curHealth = 40;
    // The zombie and the arm go first, since the kit must still be there for the player. Both end
    // up on it and stay there, so the player's touch also has to work with them standing in the
    // same place.
    WalkTo(world.engine().Find("Zombie"), {0, 1, 0});
    WalkTo(world.engine().Find("Arm"), {0, 0.5f, 0});
    EXPECT_TRUE(world.engine().Find("Kit")) << "zombies walk through pickups";
    WalkTo(world.engine().Find("Player"), {0, 1, 0});
    EXPECT_FLOAT_EQ(health->curHealth, 70);
    EXPECT_FALSE(world.engine().Find("Kit"));
}

TEST_F(ShippedPickups, EachTemplateIsOneKindOfPickupThatTurns) {
    struct Case {
        const char* name;
        bool health, ammo, cash;
    };
    for (const Case c : {Case{"items/HealthKit", true, false, false}, Case{"items/AmmoBox", false, true, false},
                         Case{"items/CashPickup", false, false, true}}) {
        // Placed away from the player, the zombie and the arm, so nothing takes it while it turns.
        GameObject* o = engine::Instantiate(std::string(c.name), {10, 0.5f, 10}, {1, 0, 0, 0});
        ASSERT_TRUE(o) << c.name;
        const auto* item = o->GetComponent<game::Item>();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->healthKit, c.health) << c.name;
        EXPECT_EQ(item->ammoBox, c.ammo) << c.name;
        EXPECT_EQ(item->cash, c.cash) << c.name;
        if (c.cash) {
            // The upper bound isn't paid, so the range holds an amount only if high is above low:
            // 10 to 10 would be empty.
            EXPECT_GT(item->cashIncreaseHigh, item->cashIncreaseLow) << "a cash pickup pays something";
        }
        engine::Transform* model = o->transform().Find("Model");
        ASSERT_TRUE(model) << c.name;
        const engine::Quaternion before = model->localRotation();
        world.Step(30);
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and the absolute value is taken because q and -q are the same rotation. Below 0.999
        // means the model has turned by more than about 5 degrees in 30 frames.
        EXPECT_LT(std::abs(glm::dot(before, model->localRotation())), 0.999f) << c.name << " turns";
    }
    for (const auto& line : world.logLines()) ADD_FAILURE() << line;
}

// ---- looks, voices and the menu figure -------------------------------------------------------------

TEST(RandomLooks, OneSkinPerZombieBothSkinsAndClothesComeAndGo) {
    test::World world;
    // The two materials are pure red and pure green, so the red channel alone tells the skins
    // apart: 1 for the first, 0 for the second. Torso, Head and Arm must agree on it.
    world.WriteTemplate("enemies/Figure", R"({"name": "Figure", "components": [
            {"type": "RandomMaterial", "materialRenderer": ["Torso", "Head", "Arm"],
             "material1": {"color": "#ff0000"}, "material2": {"color": "#00ff00"}},
            {"type": "RandomCloth", "cloth": ["Torso/Shirt", "Arm/Sleeve"]}],
        "children": [
            {"name": "Torso", "components": [{"type": "MeshRenderer"}], "children": [{"name": "Shirt"}]},
            {"name": "Head", "components": [{"type": "MeshRenderer"}]},
            {"name": "Arm", "components": [{"type": "MeshRenderer"}], "children": [{"name": "Sleeve"}]}]})");
    world.WriteScene("Empty", R"({"objects": []})");
    ASSERT_TRUE(world.LoadScene("Empty"));
    engine::Random::InitState(9);
    std::set<float> skins;
    std::set<std::pair<bool, bool>> outfits;
    for (int i = 0; i < 40; ++i) {
        GameObject* f = engine::Instantiate(std::string("enemies/Figure"), {0, 0, 0}, {1, 0, 0, 0});
        // The skin is chosen at creation, before the first frame.
        std::set<float> reds;
        for (const char* part : {"Torso", "Head", "Arm"})
            reds.insert(
                f->transform().Find(part)->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial().color.r);
        ASSERT_EQ(reds.size(), 1u) << "every renderer of one zombie shares its skin";
        skins.insert(*reds.begin());
        // Clothes are looked at after a step, unlike the skin above. Two pieces that are each on
        // or off make four outfits, and all four have to turn up among the 40 figures; pieces
        // switched together would give two.
        world.Step();
        outfits.insert({f->transform().Find("Torso/Shirt")->gameObject().activeSelf(),
                        f->transform().Find("Arm/Sleeve")->gameObject().activeSelf()});
    }
    EXPECT_EQ(skins.size(), 2u);
    EXPECT_EQ(outfits.size(), 4u) << "each piece comes and goes on its own";
}

TEST(ZombieSound, AGroanEverySixToFifteenSeconds) {
    test::World world;
    // Added before the scene loads, so the AudioSource has a system to play through. The cast to
    // void just quiets the warning about the unused pointer.
    auto* audio = world.engine().AddSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>()));
    (void)audio;
    world.WriteScene("Menu", R"({"objects": [{"name": "Figure", "components": [
        {"type": "AudioSource"},
        {"type": "ZombieSound", "zombieSound1": "walker_idle_a", "zombieSound2": "walker_idle_b"}]}]})");
    ASSERT_TRUE(world.LoadScene("Menu"));
    auto* source = world.engine().Find("Figure")->GetComponent<engine::AudioSource>();
    // Over two minutes of game time: each groan starts 6-15 s after the last one was due.
    int groans = 0;
    // Starting from 0 makes the first groan obey the same limits, measured from the start of the
    // scene.
    double lastStart = 0;
    bool wasPlaying = false;
    for (int frame = 1; frame <= 120 * 60; ++frame) {
        world.Step();
        const bool playing = source->isPlaying();
        // Counts the frame in which playing begins, not the frames it lasts. The lower limit of
        // 5.9 leaves a little room for rounding to whole frames.
        if (playing && !wasPlaying) {
            const double t = frame / 60.0;
            EXPECT_GE(t - lastStart, 5.9) << "groan " << groans;
            EXPECT_LE(t - lastStart, 15.0 + 3.0) << "groan " << groans;  // plus the length of a groan still playing
            lastStart = t;
            ++groans;
        }
        wasPlaying = playing;
    }
    // In 120 seconds, waits of 15 s would give 8 groans and waits of 6 s would give 20; the lower
    // limit allows one fewer for a last groan falling past the end.
    EXPECT_GE(groans, 7);
    EXPECT_LE(groans, 20);
}

TEST(AssaignZombie, EachMainMenuHandsItsFigureToTheMenu) {
    test::World world;
    world.WriteScene("MainMenu", R"({"objects": [
        {"name": "CanvasMenu", "tag": "CanvasMenu", "components": [{"type": "MenuButtons"}]},
        {"name": "Figure", "components": [{"type": "AssaignZombie"}]}]})");
    world.WriteScene("Level1", R"({"objects": []})");
    ASSERT_TRUE(world.LoadScene("MainMenu"));
    world.Step();
    auto* menu = engine::FindWithTag("CanvasMenu")->GetComponent<game::MenuButtons>();
    GameObject* first = world.engine().Find("Figure");
    EXPECT_EQ(menu->zombie.get(), first);
    // The menu pointer is used again after this, which is valid because the menu object outlives
    // its scene. Its reference to the figure must read as empty once the figure is destroyed.
    engine::SceneManager::LoadScene("Level1");
    world.Step(2);
    EXPECT_FALSE(menu->zombie) << "the figure went with its scene";
    engine::SceneManager::LoadScene("MainMenu");
    world.Step(2);
    // The reloaded scene brings a second CanvasMenu, yet the tag must still lead to the first one.
    // The new figure therefore has to reach a menu from an earlier load.
    ASSERT_EQ(engine::FindWithTag("CanvasMenu")->GetComponent<game::MenuButtons>(), menu) << "the first menu lives on";
    ASSERT_TRUE(menu->zombie);
    EXPECT_EQ(menu->zombie.get(), world.engine().Find("Figure"));
}

// ---- the cash notice's animation -----------------------------------------------------------------

TEST(PickupNoticeAnimation, StatePopsTheNoticeUpFromTheStartEveryTime) {
    test::World world;
    engine::AnimationSystem::Of(world.engine());
    test::UseAssetsOver(world.assetsDir().string());  // the shipped notice controller and clips
    world.WriteScene("Level1", R"({"objects": [
        {"name": "Canvas", "tag": "Canvas", "components": [
            {"type": "PickupItemText", "pickup": "Canvas/Notice", "pickupText": "Canvas/Notice/Text"}],
         "children": [{"name": "Notice", "components": [{"type": "Animator", "controller": "pickup_notice"}],
                       "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Level1"));
    world.Step();
    auto* notice = engine::FindWithTag("Canvas")->GetComponent<game::PickupItemText>();
    GameObject* box = world.engine().Find("Canvas/Notice");
    auto* anim = box->GetComponent<engine::Animator>();
    engine::Transform& text = world.engine().Find("Canvas/Notice/Text")->transform();
    // The second round is the point of the test: the notice has been shown and hidden once by
    // then, and must start over, not carry on from where the clip ended.
    for (int round = 0; round < 2; ++round) {
        notice->EnableText(25);
        EXPECT_EQ(anim->GetInteger("state"), 1);
        world.Step();
        EXPECT_EQ(anim->CurrentStateName(), "Shown") << "round " << round;
        // One frame has passed, about 0.017 s, so the limit of 0.05 allows three frames and rules
        // out a clip resumed part-way.
        EXPECT_LT(anim->StateTime(), 0.05) << "round " << round << " starts from the beginning";
        const float low = text.localPosition().y;
        world.Step(20);
        EXPECT_GT(text.localPosition().y, low + 10) << "the amount rises into place";
        // With the 21 frames already run this makes 61, just over a second after EnableText. By
        // then the notice must have switched itself off and set the state back to 0, with the
        // animator in Hidden although its object is inactive.
        world.Step(40);
        EXPECT_FALSE(box->activeSelf());
        EXPECT_EQ(anim->GetInteger("state"), 0);
        EXPECT_EQ(anim->CurrentStateName(), "Hidden");
        world.Step(30);
    }
}

}  // namespace
