#pragma once
// The real player on the real content: the PlayerTest scene (game controller, player template with
// its HUD, the level canvas) in a test world with the UI and animation systems, driven by fingers on
// the HUD's own buttons and by the player clips' own events.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/data/asset.h"
#include "engine/platform/application.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_health.h"
#include "game/player/the_crosshair.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/player_animation.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"
#include "game/weapons/weapon_upgrades.h"
#include "support/shipped_assets.h"
#include "support/world.h"

namespace playertest {

using engine::GameObject;
using engine::Vector2;

class PlayerWorld : public ::testing::Test {
protected:
    // The PlayerTest scene, or another scene with the player (a level).
    explicit PlayerWorld(const char* scene = "PlayerTest") {
        engine::Screen::SetActualSize(1280, 720);
        test::UseShippedAssets();
        engine::Assets::ClearCache();
        ui = world.engine().AddSystem(std::make_unique<engine::UiSystem>(world.engine()));
        engine::AnimationSystem::Of(world.engine());
        engine::Random::InitState(7);
        EXPECT_TRUE(world.LoadScene(scene));
    }

    // Before the first frame: the record the level starts from.
    game::WeaponUpgrades& upgrades() { return *Find("GameController")->GetComponent<game::WeaponUpgrades>(); }
    game::PlayerStats& stats() { return *Find("GameController")->GetComponent<game::PlayerStats>(); }
    game::SaveData& save() { return *Find("GameController")->GetComponent<game::SaveData>(); }

    GameObject* Find(const std::string& path) {
        GameObject* o = world.engine().Find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    GameObject* player() { return Find("Player"); }
    game::WeaponController& wc() { return *player()->GetComponent<game::WeaponController>(); }
    game::PlayerHealth& health() { return *player()->GetComponent<game::PlayerHealth>(); }
    engine::Animator& anim() { return *player()->GetComponent<engine::Animator>(); }
    // What the arms are doing, by the controller's "state".
    game::PlayerState ArmsState() {
        return static_cast<game::PlayerState>(anim().GetInteger(game::kPlayerStateParameter));
    }
    GameObject* weaponObject(int number) {
        return Find("Player/Camera/Recoil/Sway/Arms/WeaponHolder/Weapon" + std::to_string(number));
    }
    game::WeaponStats& weapon(int number) { return *weaponObject(number)->GetComponent<game::WeaponStats>(); }
    std::string text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }

    Vector2 Centre(const std::string& path) {
        ui->Layout();
        return Find(path)->GetComponent<engine::RectTransform>()->screenRect.center();
    }
    void Press(const std::string& button, int finger = 3) {
        engine::Input::QueueTouchDown(finger, Centre(button));
        world.Step();
    }
    void Release(const std::string& button, int finger = 3) {
        engine::Input::QueueTouchUp(finger, Centre(button));
        world.Step();
    }
    void Tap(const std::string& button, int finger = 3) {
        Press(button, finger);
        Release(button, finger);
    }
    void Seconds(double s) { world.Step(static_cast<int>(s * 60 + 0.5)); }

    test::World world;
    engine::UiSystem* ui = nullptr;
};

inline const char* kFire = "Player/HUD/FireButton";
inline const char* kReload = "Player/HUD/Firearm/ReloadButton";
inline const char* kFirearmControls = "Player/HUD/Firearm";  // reload button and counts
inline const char* kSwitch = "Player/HUD/SwitchButton";
inline const char* kMelee = "Player/HUD/MeleeButton";
inline const char* kMedkit = "Player/HUD/MedkitButton";
inline const char* kClipText = "Player/HUD/Firearm/ClipText";
inline const char* kAmmoText = "Player/HUD/Firearm/AmmoText";

}  // namespace playertest
