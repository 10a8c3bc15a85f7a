// Content: the validation of clip, controller and override files, and the game's own clip sets
// driven the way the weapon controller and the zombies drive them.
#include <algorithm>

#include "anim_fixture.h"
#include "engine/animation/animation_assets.h"
#include "engine/data/object_builder.h"
#include "engine/data/validate.h"
#include "engine/platform/application.h"
#include "support/shipped_assets.h"

using animtest::AnimWorld;
using engine::Animator;

namespace {

// Stands in for the player's and the zombies' components: every clip event method of the game,
// recorded by name. Like the weapon controller, the end events put "state" back to 0.
class GameStandIn : public engine::Component {
public:
    static std::vector<std::string>& calls() {
        static std::vector<std::string> c;
        return c;
    }
    // The count is lowered before it is compared, so 3 ends the reload on the third shell, and the
    // default 0 ends it on the first.
    int shellsLeft = 0;  // ReloadShell ends the reload when this reaches 0

// The method and its recorded text come from the same token, so the two cannot drift apart.
#define RECORD(name) \
    void name() { Record(#name); }
// The call is recorded before the parameter changes. Without the reset, state would go on asking
// for the action that has just ended.
#define RECORD_ENDING(name) \
    void name() {           \
        Record(#name);      \
        SetState0();        \
    }
// The recording and the reset stand before the wait, so they are done in the routine's first run;
// the wait only makes it outlast the event that started it.
#define RECORD_ROUTINE(name)          \
    engine::Routine name() {          \
        Record(#name);                \
        SetState0();                  \
        co_await engine::NextFrame(); \
    }
    RECORD(FireBullet)
    RECORD(FireShotgunShells)
    RECORD_ENDING(EndFire)
    RECORD_ENDING(EndReload)
    RECORD(PlayReloadSound)
    RECORD(PlayReloadSound2)
    RECORD(InstantiateGrenade)
    RECORD(MeleeWeaponSwingSoundPlay)
    RECORD(CanHitTrue)
    RECORD(CanHitFalse)
    RECORD_ROUTINE(EndThrowingGrenade)
    RECORD_ROUTINE(EndMeleeAttack)
    RECORD(EndAttack)
    RECORD(EndTakeHit)
    RECORD(CanThrowTrue)
    RECORD(CanThrowFalse)
    RECORD(AttackWeapon1)
    RECORD(AttackWeapon2)
    RECORD(PlayAttackSound)
    RECORD(PlayAttackSound2)
    RECORD(ChargeSound)
    RECORD(AreaHit)
    RECORD(VomitAttack)
    engine::Routine WeaponChange() {
        // The co_return below makes this a coroutine although it waits for nothing; without it the
        // function would have to build and return a Routine itself.
        Record("WeaponChange");
        co_return;
    }
    void ReloadShell() {
        Record("ReloadShell");
        // EndReload is called directly here, not by a clip event. It adds its own entry right
        // after ReloadShell and sets state back to 0, which is what stops the shell loop.
        if (--shellsLeft <= 0) EndReload();
    }
#undef RECORD
#undef RECORD_ENDING
#undef RECORD_ROUTINE

    // A clip finds its receiver by these strings, so a method missing from the list would not be
    // called, even though the class has it.
    static void Describe(engine::Schema<GameStandIn>& s) {
        s.Method("FireBullet", &GameStandIn::FireBullet)
            .Method("FireShotgunShells", &GameStandIn::FireShotgunShells)
            .Method("EndFire", &GameStandIn::EndFire)
            .Method("ReloadShell", &GameStandIn::ReloadShell)
            .Method("EndReload", &GameStandIn::EndReload)
            .Method("PlayReloadSound", &GameStandIn::PlayReloadSound)
            .Method("PlayReloadSound2", &GameStandIn::PlayReloadSound2)
            .Method("WeaponChange", &GameStandIn::WeaponChange)
            .Method("InstantiateGrenade", &GameStandIn::InstantiateGrenade)
            .Method("EndThrowingGrenade", &GameStandIn::EndThrowingGrenade)
            .Method("EndMeleeAttack", &GameStandIn::EndMeleeAttack)
            .Method("MeleeWeaponSwingSoundPlay", &GameStandIn::MeleeWeaponSwingSoundPlay)
            .Method("CanHitTrue", &GameStandIn::CanHitTrue)
            .Method("CanHitFalse", &GameStandIn::CanHitFalse)
            .Method("EndAttack", &GameStandIn::EndAttack)
            .Method("EndTakeHit", &GameStandIn::EndTakeHit)
            .Method("CanThrowTrue", &GameStandIn::CanThrowTrue)
            .Method("CanThrowFalse", &GameStandIn::CanThrowFalse)
            .Method("AttackWeapon1", &GameStandIn::AttackWeapon1)
            .Method("AttackWeapon2", &GameStandIn::AttackWeapon2)
            .Method("PlayAttackSound", &GameStandIn::PlayAttackSound)
            .Method("PlayAttackSound2", &GameStandIn::PlayAttackSound2)
            .Method("ChargeSound", &GameStandIn::ChargeSound)
            .Method("AreaHit", &GameStandIn::AreaHit)
            .Method("VomitAttack", &GameStandIn::VomitAttack);
    }

private:
    void Record(const char* m) { calls().push_back(m); }
    void SetState0() {
        if (auto* a = GetComponent<Animator>()) a->SetInteger("state", 0);
    }
};

// Matches part of a line, so an expected text may leave out what varies, such as the position in a
// parse error.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

}  // namespace

class AnimationContent : public AnimWorld {
protected:
    // GameStandIn keeps its own static list, separate from EventRecorder's, so the base SetUp does
    // not empty it.
    void SetUp() override {
        AnimWorld::SetUp();
        engine::ComponentRegistry::Global().Register<GameStandIn>("GameStandIn");
        GameStandIn::calls().clear();
    }
    // The game's own content folder instead of the world's.
    void UseShippedAssets() {
        // The namespace is needed: the member hides the free function, and an unqualified call
        // would call itself. The cache is emptied after the switch so that nothing loaded earlier
        // from the world's folder is served under a shipped name.
        test::UseShippedAssets();
        engine::Assets::ClearCache();
    }
    // The player as the game builds it: arms rig under the object, the animator on the object.
    Animator* MakePlayer(const std::string& overrides) {
        engine::GameObject* player = world.engine().CreateObject("Player");
        engine::GameObject* arms = engine::Instantiate(engine::Assets::Get<engine::Template>("rigs/player_arms"),
                                                       &player->transform());
        EXPECT_TRUE(arms);
        player->AddComponent<GameStandIn>();
        auto* a = player->AddComponent<Animator>();
        // The bones hang under the arms object while the animator sits on the player, beside the
        // component that receives the events. This reference connects the two.
        a->rigRoot = engine::Ref<engine::GameObject>(arms);
        a->controller = engine::Assets::Get<engine::AnimatorController>("player");
        a->SetOverrideSet(overrides);
        return a;
    }
    std::vector<std::string> Run(Animator*, float seconds) {
        GameStandIn::calls().clear();
        world.Step(static_cast<int>(std::lround(seconds * 60)));
        return GameStandIn::calls();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(AnimationContent, ValidationReportsEveryBadFileWithItsJsonPath) {
    // EventRecorder describes Hit but not Missing, so this one clip serves for both an event that
    // is met and one that is not.
    WriteClip("good",
              R"({"length": 1, "events": [{"time": 0.5, "method": "Hit"}, {"time": 0.7, "method": "Missing"}]})");
    WriteClip("late", R"({"length": 1, "events": [{"time": 1.2, "method": "Hit"}]})");
    WriteClip("broken", R"({"length": 1, )");
    // Three separate faults in one file: a clip without a file, a condition on an undeclared
    // parameter and a transition to an undeclared state. They are all expected, so validation has
    // to go on after the first one it finds.
    WriteController("ctl", R"({"parameters": {"state": "int"}, "layers": [{"defaultState": "A",
        "states": [{"name": "A", "clip": "good"}, {"name": "B", "clip": "nosuchclip"}],
        "transitions": [{"from": "Any", "to": "B", "conditions": [{"parameter": "mood", "equals": 1}]},
                        {"from": "A", "to": "C", "conditions": [{"parameter": "state", "equals": 1}]}]}]})");
    WriteController("fine", R"({"layers": [{"states": [{"name": "A", "clip": "good"}]}]})");
    // Two different mistakes: "other" is no clip that the controller plays, while "good" is one
    // but its replacement does not exist.
    WriteOverrides("set", R"({"controller": "fine", "clips": {"other": "good", "good": "gone"}})");
    // An animator whose clip calls a method its object lacks, in a template and in a scene.
    world.WriteTemplate("zombie", R"({"name": "Z", "components": [
        {"type": "EventRecorder"}, {"type": "Animator", "controller": "fine"}]})");
    // Lone has no recorder, so even Hit lacks a receiver there, and the message must name the
    // scene file and the object rather than the clip.
    world.WriteScene("S", R"({"objects": [{"name": "Lone", "components": [{"type": "Animator", "controller": "fine"}]},
        {"template": "zombie", "name": "Placed"}]})");

    const std::vector<std::string> errors = engine::ValidateContent();
    const std::vector<std::string> expected = {
        "clips/late.json: /events/0/time: event time 1.2 is outside the clip",
        "clips/broken.json: /: ",  // the parse error, with line and column
        "controllers/ctl.json: /layers/0/states/1/clip: clip 'nosuchclip': no file clips/nosuchclip.json",
        "controllers/ctl.json: /layers/0/transitions/0/conditions/0/parameter: unknown parameter 'mood'",
        "controllers/ctl.json: /layers/0/transitions/1/to: unknown state 'C'",
        "overrides/set.json: /clips/other: controller 'fine' plays no clip 'other'",
        "overrides/set.json: /clips/good: clip 'gone': ",
        "templates/zombie.json: /components/1/controller: clip 'good' (state 'A') has an event Missing but no component of 'Z'",
        "scenes/S.json: /objects/0/components/0/controller: clip 'good' (state 'A') has an event Hit but no component of 'Lone'",
    };
    // Only the presence of these lines is checked. Their order is free, and further errors do not
    // fail the test.
    for (const std::string& e : expected)
        EXPECT_TRUE(Contains(errors, e)) << "missing: " << e << "\nall:\n" << Joined(errors);
    // A good animator raises nothing: the template's recorder has Hit, so only Missing is reported.
    EXPECT_FALSE(Contains(errors, "event Hit but no component of 'Z'")) << Joined(errors);
}

TEST_F(AnimationContent, ShippedClipsControllersAndOverrideSetsValidate) {
    // Has to come before validation, because the fixture starts out on the world's own content
    // folder.
    UseShippedAssets();
    const std::vector<std::string> errors = engine::ValidateContent();
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST_F(AnimationContent, PlayerFireReloadAndSwitchAreTimedByTheirClips) {
    UseShippedAssets();
    Animator* a = MakePlayer("weapon_pistol");
    world.Step(10);

    // A shot at fireSpeedMultiplier 2: the 1 s fire clip takes 0.5 s.
    a->SetInteger("state", 1);
    a->SetFloat("fireRate", 2);
    // 0.45 s is 27 frames and the next stretch adds 6. The clip ends after 30, so EndFire falls in
    // the second stretch and FireBullet alone in the first.
    EXPECT_EQ(Run(a, 0.45f), (Calls{"FireBullet"}));
    EXPECT_EQ(Run(a, 0.1f), (Calls{"EndFire"}));
    world.Step(1);
    EXPECT_TRUE(a->IsInState("Ready"));

    // A magazine reload: two sounds and its end, 1.6 s.
    a->SetInteger("state", 2);
    // 93 frames stop just short of the reload's 96; the 6 that follow take in its end.
    EXPECT_EQ(Run(a, 1.55f), (Calls{"PlayReloadSound", "PlayReloadSound2"}));
    EXPECT_EQ(Run(a, 0.1f), (Calls{"EndReload"}));

    // A switch cancels a reload under way: the reload's events stop with it.
    a->SetInteger("state", 2);
    world.Step(12);
    a->SetInteger("state", 0);
    // A layer at weight 0 fires no events, so the switch layer has to be raised before
    // WeaponChange can be heard.
    a->SetLayerWeight(2, 1);
    a->SetBool("weaponChange", true);
    EXPECT_EQ(Run(a, 0.6f), (Calls{"WeaponChange"}));  // once, at 0.2 s of the switch
    // Lowered once the switch has begun, so that the parameter cannot start a second one during
    // the long run below.
    a->SetBool("weaponChange", false);
    // Two seconds are longer than the whole 1.6 s reload, so a reload still running unseen would
    // have reached its end event here.
    EXPECT_EQ(Run(a, 2.0f), (Calls{}));  // no EndReload from the cancelled reload, no second swap
    EXPECT_TRUE(a->IsInState("None", 2));
    a->SetLayerWeight(2, 0);

    // Grenade throw and melee swings.
    a->SetInteger("state", 4);
    // EndThrowingGrenade puts state back to 0, as EndMeleeAttack does below, so each of these
    // actions starts after the one before it has been ended by its own clip.
    EXPECT_EQ(Run(a, 1.1f), (Calls{"InstantiateGrenade", "EndThrowingGrenade"}));
    a->SetInteger("state", 5);
    // CanHitFalse is expected twice: once before the swing sound, and once to close the window
    // that CanHitTrue opens.
    EXPECT_EQ(Run(a, 0.8f),
              (Calls{"CanHitFalse", "MeleeWeaponSwingSoundPlay", "CanHitTrue", "CanHitFalse", "EndMeleeAttack"}));
    a->SetInteger("state", 6);
    EXPECT_EQ(Run(a, 1.3f),
              (Calls{"CanHitFalse", "MeleeWeaponSwingSoundPlay", "CanHitTrue", "CanHitFalse", "EndMeleeAttack"}));

    // Death holds; the hit reaction layer adds its jolt only while its weight is up.
    a->SetInteger("state", 3);
    // No event fires, so nothing sets state back, and the player is still in Dead after two
    // seconds.
    EXPECT_EQ(Run(a, 2.0f), (Calls{}));
    EXPECT_TRUE(a->IsInState("Dead"));
}

TEST_F(AnimationContent, EveryWeaponsOverrideSetFiresItsShotAndEndsItsReload) {
    UseShippedAssets();
    struct Case {
        const char* set;
        const char* shot;
        bool shells;
    };
    const Case cases[] = {
        {"weapon_pistol", "FireBullet", false},
        {"weapon_carbine", "FireBullet", false},
        {"weapon_pump_shotgun", "FireShotgunShells", true},
        {"weapon_ar15", "FireBullet", false},
        {"weapon_revolver", "FireBullet", false},
        {"weapon_marksman", "FireBullet", false},
        {"weapon_drum_shotgun", "FireShotgunShells", false},
        {"weapon_lmg", "FireBullet", false},
    };
    for (const Case& c : cases) {
        Animator* a = MakePlayer(c.set);
        // Stops here if the set did not load, since the checks would otherwise run against clips
        // that are not this weapon's.
        ASSERT_TRUE(a->overrideSet) << c.set;
        a->SetInteger("state", 1);
        // 1.1 s covers the 1 s shot and a little more. EndFire has reset state by then, so a
        // second shot would mean that the reset had failed.
        auto calls = Run(a, 1.1f);
        EXPECT_EQ(calls, (Calls{c.shot, "EndFire"})) << c.set;
        world.Step(1);
        a->SetInteger("state", 2);
        // Given to each weapon, but it matters only to clips that call ReloadShell.
        a->GetComponent<GameStandIn>()->shellsLeft = 3;
        // A fourth shell would come at about 2.8 s, well inside these 4 s, so its absence shows
        // that EndReload stopped the loop. For the other weapons the spare time shows that the
        // reload is not played twice.
        calls = Run(a, 4.0f);
        if (c.shells) {
            // Three shells 0.7 s apart; the third ends the reload and no fourth follows.
            EXPECT_EQ(calls, (Calls{"PlayReloadSound", "ReloadShell", "PlayReloadSound", "ReloadShell",
                                    "PlayReloadSound", "ReloadShell", "EndReload"}))
                << c.set;
        } else {
            ASSERT_FALSE(calls.empty()) << c.set;
            EXPECT_EQ(calls.back(), "EndReload") << c.set;
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlayReloadSound"), 1) << c.set;
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlayReloadSound2"), 1) << c.set;
        }
        // Calls from a player left alive would mix into the next weapon's list.
        engine::Destroy(&a->gameObject());
        world.Step(1);
    }
}

TEST_F(AnimationContent, ZombieAttacksEndWithEndAttackAndArmTheirBlowsFirst) {
    UseShippedAssets();
    struct Case {
        const char* set;  // "" for the walker's own clips
        int state;
        const char* blow;     // arms a hit volume before the hit window closes; "" for none
        const char* special;  // the kind's own attack event, before the end; "" for none
    };
    const Case cases[] = {
        {"", 3, "AttackWeapon1", ""},
        {"", 4, "AttackWeapon2", ""},
        {"zombie_leaper", 3, "AttackWeapon1", ""},
        {"zombie_brute", 3, "AttackWeapon1", "AreaHit"},
        {"zombie_spitter", 4, "", "VomitAttack"},
    };
    for (const Case& c : cases) {
        engine::GameObject* root = world.engine().CreateObject("Zombie");
        engine::Instantiate(engine::Assets::Get<engine::Template>("rigs/zombie"), &root->transform());
        auto* stand = root->AddComponent<GameStandIn>();
        auto* a = root->AddComponent<Animator>();
        a->controller = engine::Assets::Get<engine::AnimatorController>("zombie");
        a->SetOverrideSet(std::string(c.set));
        world.Step(5);
        a->SetInteger("state", c.state);
        // One step makes the attack the current clip, so that its length can be read. What fires
        // in this first frame is cleared away below and is not part of the checks.
        world.Step(1);
        const engine::AnimationClip* clip = a->CurrentClip();
        ASSERT_TRUE(clip) << c.set;
        EXPECT_GE(clip->length, 1.0f) << clip->name;
        GameStandIn::calls().clear();
        world.Step(static_cast<int>(clip->length * 60) - 1);
        const auto calls = GameStandIn::calls();
        ASSERT_FALSE(calls.empty()) << clip->name;
        EXPECT_EQ(calls.back(), "EndAttack") << clip->name;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndAttack"), 1) << clip->name;
        // Gives the position of the first call of that name. A name that was not called gives the
        // size of the list, past each real position, so a missing blow or special fails its
        // comparison.
        auto at = [&](const char* m) { return std::find(calls.begin(), calls.end(), m) - calls.begin(); };
        if (*c.blow) {
            EXPECT_LT(at(c.blow), at("CanHitFalse")) << clip->name;
            EXPECT_LT(at("CanHitTrue"), at("CanHitFalse")) << clip->name;
        }
        if (*c.special) {
            EXPECT_LT(at(c.special), at("EndAttack")) << clip->name;
        }
        (void)stand;
        engine::Destroy(root);
        world.Step(1);
    }
}

TEST_F(AnimationContent, TheLeapersJumpCarriesItForwardByRootMotion) {
    UseShippedAssets();
    engine::GameObject* root = world.engine().CreateObject("Leaper");
    engine::Instantiate(engine::Assets::Get<engine::Template>("rigs/zombie"), &root->transform());
    root->AddComponent<GameStandIn>();
    auto* a = root->AddComponent<Animator>();
    a->controller = engine::Assets::Get<engine::AnimatorController>("zombie");
    a->SetOverrideSet("zombie_leaper");
    root->transform().SetEulerAngles({0, -90, 0});  // facing -x
    world.Step(5);
    // Switched on only after the first steps, with the leaper still at the origin, so the distance
    // measured below is that of the attack alone.
    a->applyRootMotion = true;
    a->SetInteger("state", 3);
    // With the leaper turned to face -x, the clip's forward travel of 1.8 m has to come out as
    // -1.8 on x, with nothing on the other axes.
    world.Step(100);
    EXPECT_NEAR(glm::distance(root->transform().position(), engine::Vector3(-1.8f, 0, 0)), 0, 1e-3);
    // Root motion off: the walk moves nothing.
    a->applyRootMotion = false;
    a->SetInteger("state", 1);
    world.Step(60);
    EXPECT_NEAR(glm::distance(root->transform().position(), engine::Vector3(-1.8f, 0, 0)), 0, 1e-3);
    // At 60 frames a second, 0.005 m in one frame is 0.3 m per second, so this asks for a real
    // walking step and not just rounding noise.
    EXPECT_GT(glm::length(a->deltaPosition()), 0.005f);  // ...but reports what it would have moved
}
