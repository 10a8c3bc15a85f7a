// The weapon shop on the real main menu: the selected weapon's texts, bars and price, buying,
// upgrading to "Fully Upgraded", equipping into the two slots and what it refuses, and the turning
// showcase; then a bought and equipped weapon in hand in the next level.
#include "frontend/menu_fixture.h"

#include "engine/core/transform.h"
#include "game/weapons/weapon_controller.h"

namespace {

using test::MenuTest;

// Starts each test with the shop page open and adds ways to choose a weapon, touch a button and
// read the price and bars. The tests then compare the shop's state, the save record in memory, the
// save file and the widgets, which have to change together.
class ShopTest : public MenuTest {
protected:
    // The base SetUp has to come first, as it provides the menu whose button is tapped next.
    void SetUp() override {
        MenuTest::SetUp();
        Tap("MainMenu/WeaponsButton");
    }
    // Counts from 0, the same index that shop->weapon and the save's arrays use.
    void Choose(int weapon) { Tap("UpgradesMenu/Choices/Weapon" + std::to_string(weapon)); }
    // A tap whether or not the button takes it.
    void TapAt(const std::string& path) {
        // Sends a real touch to the middle of the widget without asking whether it is
        // interactable, which lets a test put a finger on a dimmed button. The widget must still
        // be the topmost one there.
        engine::GameObject* o = Widget(path);
        ASSERT_NE(o, nullptr);
        ui->Layout();
        const engine::Vector2 at = o->GetComponent<engine::RectTransform>()->screenRect.center();
        ASSERT_EQ(ui->Raycast(at), o) << path << " is covered by another widget";
        engine::Input::QueueTouchDown(0, at);
        world.Step();
        engine::Input::QueueTouchUp(0, at);
        world.Step(2);
    }
    std::string Cost() { return TextOf("UpgradesMenu/Price/CostText"); }
    // A missing bar is reported as -1, a value no test expects, so the comparison fails cleanly
    // instead of reading through a null pointer.
    float Bar(const std::string& stat) {
        engine::GameObject* o = Widget("UpgradesMenu/Stats/" + stat + "/Bar");
        return o ? o->GetComponent<engine::Slider>()->value() : -1;
    }
};

TEST_F(ShopTest, ALockedWeaponIsBoughtForItsPriceAndUpgradedToFullyUpgraded) {
    Choose(2);
    // A reference to the shop's own entry, so the checks below see the purchase and the upgrades
    // as they happen.
    const game::TheWeapon& w = shop->weapon[2];
    ASSERT_FALSE(w.unlocked);
    EXPECT_EQ(TextOf("UpgradesMenu/WeaponName"), w.name);
    // cost[0] is the price of buying the weapon, and cost[1] to cost[3] are the prices of its
    // three upgrades.
    EXPECT_EQ(Cost(), std::to_string(w.cost[0]));
    EXPECT_TRUE(Shown("UpgradesMenu/BuyButton"));
    EXPECT_FALSE(Shown("UpgradesMenu/UpgradeButton"));
    EXPECT_TRUE(Shown("UpgradesMenu/Choices/Weapon2/Lock"));

    // One short: nothing.
    SetCash(w.cost[0] - 1);
    Tap("UpgradesMenu/BuyButton");
    EXPECT_FALSE(w.unlocked);
    EXPECT_EQ(stats->cash, w.cost[0] - 1);
    // A refused purchase must not write the save either.
    EXPECT_FALSE(FileExists());

    // Exactly the price: bought, nothing left, in the file at once.
    SetCash(w.cost[0]);
    Tap("UpgradesMenu/BuyButton");
    EXPECT_TRUE(w.unlocked);
    // The purchase has to reach three places: the shop's entry, the save record in memory and the
    // record in the file.
    EXPECT_TRUE(save->unlocked[2]);
    EXPECT_EQ(stats->cash, 0);
    EXPECT_EQ(save->cash, 0);
    EXPECT_TRUE(FileRecord().unlocked[2]);
    EXPECT_EQ(FileRecord().cash, 0);
    EXPECT_FALSE(Shown("UpgradesMenu/BuyButton"));
    EXPECT_TRUE(Shown("UpgradesMenu/UpgradeButton"));
    EXPECT_FALSE(Shown("UpgradesMenu/Choices/Weapon2/Lock"));
    EXPECT_EQ(TextOf("TopBar/CashPill/Value"), "0");

    // Each upgrade shows the next level's price and charges it.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // The price shown is for the level to come, while the damage is that of the level already
        // held. In the first round these are cost[1] and damage[0].
        EXPECT_EQ(Cost(), std::to_string(w.cost[static_cast<size_t>(level)]));
        EXPECT_EQ(TextOf("UpgradesMenu/Stats/Damage/Value"), std::to_string(w.damage[static_cast<size_t>(level - 1)]));
        // The 7 left over shows that exactly the price is taken. With the exact sum, a shop that
        // simply emptied the purse would pass as well.
        SetCash(w.cost[static_cast<size_t>(level)] + 7);
        Tap("UpgradesMenu/UpgradeButton");
        EXPECT_EQ(w.weaponLevel, level);
        EXPECT_EQ(save->weaponLevel[2], level);
        EXPECT_EQ(FileRecord().weaponLevel[2], level);
        EXPECT_EQ(stats->cash, 7);
        EXPECT_EQ(FileRecord().cash, 7);
    }
    EXPECT_EQ(Cost(), "Fully Upgraded");
    EXPECT_FALSE(Shown("UpgradesMenu/UpgradeButton"));
    EXPECT_FALSE(Shown("UpgradesMenu/BuyButton"));
    EXPECT_FALSE(Shown("UpgradesMenu/Price/CashIcon"));
    EXPECT_EQ(TextOf("UpgradesMenu/Stats/Damage/Value"), std::to_string(w.damage[3]));

    // Called anyway at level 3 (no button shows for it): there is no level 4 to pay for.
    SetCash(100000);
    // Goes past the hidden button straight to the shop, with cash to spare, so that the level
    // limit is the reason for the refusal and not the price.
    shop->UpgradeWeapon();
    EXPECT_EQ(w.weaponLevel, 3);
    EXPECT_EQ(stats->cash, 100000);
}

TEST_F(ShopTest, TheStatisticsShowAsNumbersAndBars) {
    // Overwrites the first level's statistics with round numbers, so the expected texts and bars
    // do not depend on the game's own weapon data. This is done before Choose, which brings the
    // new values onto the page.
    game::TheWeapon& w = shop->weapon[0];
    w.rateOfFire[0] = 0.3f;
    w.maxRecoil[0] = 2;
    w.damage[0] = 125;
    w.range[0] = 60;
    w.clipSize[0] = 12;
    Choose(0);
    // The value is a time between shots, so a smaller one reads as a higher rate: 100 / 0.3 =
    // 333.3, shown as 333.
    EXPECT_EQ(TextOf("UpgradesMenu/Stats/RateOfFire/Value"), "333");
    EXPECT_FLOAT_EQ(Bar("RateOfFire"), 1.f) << "6.67 of a bar, held full";
    // Recoil is turned round in the same way: a recoil of 2 gives an accuracy of 50 and half a
    // bar.
    EXPECT_EQ(TextOf("UpgradesMenu/Stats/Accuracy/Value"), "50");
    EXPECT_FLOAT_EQ(Bar("Accuracy"), 0.5f);
    EXPECT_EQ(TextOf("UpgradesMenu/Stats/Damage/Value"), "125");
    // The expected shares fit full bars of 500 for damage and range and 100 for the clip: 125 /
    // 500 = 0.25, 60 / 500 = 0.12 and 12 / 100 = 0.12.
    EXPECT_FLOAT_EQ(Bar("Damage"), 0.25f);
    EXPECT_EQ(TextOf("UpgradesMenu/Stats/Range/Value"), "60");
    EXPECT_FLOAT_EQ(Bar("Range"), 0.12f);
    EXPECT_EQ(TextOf("UpgradesMenu/Stats/ClipSize/Value"), "12");
    EXPECT_FLOAT_EQ(Bar("ClipSize"), 0.12f);
    EXPECT_EQ(TextOf("UpgradesMenu/Slot1Text"), "1 : " + shop->weapon[0].name);
    EXPECT_EQ(TextOf("UpgradesMenu/Slot2Text"), "2 : " + shop->weapon[1].name);
}

TEST_F(ShopTest, EquippingFillsTheChosenSlotAndRefusesWhatItCannot) {
    // Unlocked in the shop and in the save together, so the two agree. Weapon 5 is left alone for
    // the locked case.
    shop->weapon[3].unlocked = save->unlocked[3] = true;
    shop->weapon[4].unlocked = save->unlocked[4] = true;
    // The rows run in order from weapons 0 and 1 in the slots, and each starts from what the last
    // one left. The slots go to 0 and 3, stay there through three refusals, then become 4 and 3
    // and finally 4 and 1.
    struct Case {
        const char* what;
        int weapon, slot;      // tapped
        bool offered;          // the equip buttons take the tap
        int weapon1, weapon2;  // after
    } cases[] = {
        {"weapon 3 into slot 2", 3, 2, true, 0, 3},
        {"weapon 3 into slot 1 while it is in slot 2", 3, 1, false, 0, 3},
        {"weapon 3 into slot 2 again", 3, 2, false, 0, 3},
        {"a locked weapon", 5, 1, false, 0, 3},
        {"weapon 4 into slot 1", 4, 1, true, 4, 3},
        {"weapon 1 back into slot 2", 1, 2, true, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the save from the row before, so that a file found afterwards must have been
        // written by this row.
        std::filesystem::remove(game::SaveData::FilePath());
        Choose(c.weapon);
        const std::string button = std::string("UpgradesMenu/Equip") + (c.slot == 1 ? "1" : "2") + "Button";
        EXPECT_EQ(Widget(button)->GetComponent<engine::Button>()->interactable, c.offered);
        // A finger on the button either way: a dimmed button does nothing, and neither would the shop.
        TapAt(button);
        // The dimmed button stops the tap before it gets to the shop, so the shop's own refusal is
        // tried with a direct call.
        if (!c.offered) shop->EquipWeapon(c.slot);
        EXPECT_EQ(shop->weapon1, c.weapon1);
        EXPECT_EQ(shop->weapon2, c.weapon2);
        EXPECT_EQ(save->weapon1, c.weapon1);
        EXPECT_EQ(save->weapon2, c.weapon2);
        EXPECT_EQ(FileExists(), c.offered);
        if (c.offered) {
            EXPECT_EQ(FileRecord().weapon1, c.weapon1);
            EXPECT_EQ(FileRecord().weapon2, c.weapon2);
        }
        EXPECT_EQ(TextOf("UpgradesMenu/Slot1Text"), "1 : " + shop->weapon[static_cast<size_t>(c.weapon1)].name);
        // The choice list marks the equipped weapons with their slot numbers, and the marks have
        // to move when a slot changes.
        EXPECT_EQ(TextOf("UpgradesMenu/Choices/Weapon" + std::to_string(c.weapon1) + "/Slot"), "1");
        EXPECT_EQ(TextOf("UpgradesMenu/Choices/Weapon" + std::to_string(c.weapon2) + "/Slot"), "2");
    }
    // A slot other than 1 or 2.
    std::filesystem::remove(game::SaveData::FilePath());
    // Weapon 3 is unlocked and in neither slot by now, so the slot number is the one thing left to
    // refuse.
    shop->ActivateWeapon(3);
    shop->weapon2 = save->weapon2 = 1;
    shop->EquipWeapon(3);
    shop->EquipWeapon(0);
    EXPECT_EQ(shop->weapon1, 4);
    EXPECT_EQ(shop->weapon2, 1);
    EXPECT_FALSE(FileExists());
}

TEST_F(ShopTest, OnlyTheSelectedModelShowsAndItTurnsHalfADegreeAFrame) {
    engine::GameObject* holder = world.engine().Find("WeaponShowcase");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->activeSelf());
    Choose(6);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shop->weapon[static_cast<size_t>(i)].showcaseObject->activeSelf(), i == 6) << i;
    engine::Transform& model = shop->weapon[6].showcaseObject->transform();
    const engine::Quaternion before = model.localRotation();
    world.Step(60);
    // The angle between the two rotations, whatever the model's starting pose: 60 frames at half a
    // degree make 30 degrees. The angle has no sign, so the direction of the turn is not checked.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * model.localRotation()));
    EXPECT_NEAR(turned, 30.f, 0.05f);
    // Leaving the shop hides the display.
    Tap("UpgradesMenu/BackButton");
    EXPECT_FALSE(holder->activeSelf());
}

// From the shop into the arena: the weapon bought and put in slot 1 is the one in hand.
TEST_F(ShopTest, ABoughtAndEquippedWeaponIsInHandInTheNextLevel) {
    Choose(3);
    // Gives exactly the price, so the purchase goes through whatever the weapon costs in the
    // game's data.
    SetCash(shop->weapon[3].cost[0]);
    Tap("UpgradesMenu/BuyButton");
    Tap("UpgradesMenu/Equip1Button");
    ASSERT_EQ(shop->weapon1, 3);
    Tap("UpgradesMenu/BackButton");
    Tap("MainMenu/ArenaButton");
    Tap("ArenaMenu/ArenaButton1");
    // Waits for the level with a limit of 4000 frames. The short sleep gives loading real time to
    // go on between the frames, at least two seconds in all, and the loop ends as soon as the
    // level is active.
    for (int i = 0; i < 4000 && engine::SceneManager::ActiveSceneName() != "Level1"; ++i) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Tells a level that did not load in time apart from a wrong weapon, and stops before the
    // player is looked up.
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Level1");
    world.Step(3);
    auto* wc = engine::FindWithTag("Player")->GetComponent<game::WeaponController>();
    ASSERT_NE(wc, nullptr);
    // This is the slot in use, counted from 1, and not the weapon's index. The index chosen in the
    // shop is the place in `weapons`, which is why slot 1 must hold weapons[3].
    EXPECT_EQ(wc->activeWeapon, 1);
    EXPECT_EQ(wc->weapon1.get(), wc->weapons[3].get());
    EXPECT_EQ(wc->curWeapon.get(), wc->weapons[3].get());
    EXPECT_TRUE(wc->weapons[3]->activeInHierarchy());
    // Slot 2 was not touched in the shop, so it still carries weapon 1.
    EXPECT_EQ(wc->weapon2.get(), wc->weapons[1].get());
}

}  // namespace
