/*
 * Makes the weapon components known to the component registry and adds content checks that compare
 * authored templates with what the weapon code relies on in play. The record and player checks
 * build their template into an inert world, read its components and append messages to the error
 * list they are given. The player check goes through the firearms, then the machete, then the
 * thrown grenade, which is built in a separate world. RegisterWeapons is the entry point that ties
 * the components and checks together.
 */
#include "game/weapons/register_weapons.h"

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/engine.h"
#include "engine/data/component_registry.h"
#include "engine/data/object_builder.h"
#include "engine/data/validate.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/state/save_data.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenade_fuse.h"
#include "game/weapons/muzzle_flash_star.h"
#include "game/weapons/player_animation.h"
#include "game/weapons/player_melee_weapon.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"
#include "game/weapons/weapon_upgrades.h"

namespace game {
namespace {

// Builds a template into an inert world for a look at its values; null when it does not build (its
// own errors are reported by the general check).
engine::GameObject* BuildInert(engine::Engine& world, const char* name) {
    // The template, context and builder are locals, while the object is built into the caller's
    // world, so a caller keeps that world in scope for as long as it reads the returned pointer.
    std::string error;
    auto t = engine::Assets::Load<engine::Template>(name, error);
    if (!t) return nullptr;
    engine::ReadContext ctx(t->file);
    engine::ObjectBuilder builder(world, ctx);
    return builder.BuildTemplate(*t, nullptr);
}

// The weapon records start a new player at the record's levels, unlocks and slots.
void CheckWeaponRecords(std::vector<std::string>& errors) {
    engine::Engine world{engine::Engine::Inert{}};
    engine::GameObject* root = BuildInert(world, "state/GameController");
    if (!root) return;
    const std::string file = "templates/state/GameController.json";
    // SaveData may be absent: the names are still checked and just the comparisons with the save
    // are skipped. WeaponUpgrades is required, because the loop below reads its records.
    const SaveData* save = root->GetComponent<SaveData>();
    const WeaponUpgrades* upgrades = root->GetComponent<WeaponUpgrades>();
    if (!upgrades) {
        errors.push_back(file + ": the game controller needs WeaponUpgrades");
        return;
    }
    for (int i = 0; i < kWeaponRecords; ++i) {
        const TheWeapon& w = upgrades->weapon[static_cast<size_t>(i)];
        const std::string where = file + ": WeaponUpgrades/weapon/" + std::to_string(i) + ": ";
        if (w.name.empty()) errors.push_back(where + "every weapon needs a name");
        if (save && (w.weaponLevel != save->weaponLevel[static_cast<size_t>(i)] ||
                     w.unlocked != save->unlocked[static_cast<size_t>(i)]))
            errors.push_back(where + "weaponLevel and unlocked must equal those of SaveData");
    }
    if (save && (upgrades->weapon1 != save->weapon1 || upgrades->weapon2 != save->weapon2))
        errors.push_back(file + ": WeaponUpgrades weapon1 and weapon2 must equal those of SaveData");
}

// The clip that plays for the fire state with this override set.
std::shared_ptr<const engine::AnimationClip> FireClip(const engine::AnimatorOverrideSet* set) {
    // An override for player_fire wins over the shared clip of that name; a null set, or one
    // without that override, falls through to the shared clip.
    if (set)
        if (auto* c = set->Find("player_fire")) return *c;
    return engine::Assets::Get<engine::AnimationClip>("player_fire").ptr;
}

// A null clip counts as raising nothing, so a fire clip that cannot be found is reported by the
// caller under the name '?'.
bool Raises(const engine::AnimationClip* clip, std::string_view method) {
    if (!clip) return false;
    for (const auto& e : clip->events)
        if (e.method == method) return true;
    return false;
}

// The grenade a throw spawns: a body for the throw's force to push and a Grenade to go off.
void CheckThrowable(const WeaponController* wc, std::vector<std::string>& errors) {
    const std::string where = "templates/player/Player.json: WeaponController/grenadeThrowable: ";
    if (!wc->grenadeThrowable) {
        errors.push_back(where + "a throw needs the thrown grenade's template");
        return;
    }
    engine::Engine world{engine::Engine::Inert{}};
    engine::GameObject* g = BuildInert(world, wc->grenadeThrowable.name.c_str());
    if (!g) return;
    const auto* body = g->GetComponent<engine::Rigidbody>();
    // InstantiateGrenade launches the copy with AddForce, which does not move a kinematic body, so
    // the mere presence of a Rigidbody is not enough.
    if (!body || body->isKinematic)
        errors.push_back(where + "the grenade needs a dynamic Rigidbody for the throw's force");
    if (!g->GetComponent<Grenade>()) errors.push_back(where + "the grenade needs a Grenade component");
}

// Every firearm of the player sits at its own number, and its fire clip shoots the way the weapon
// does: a pellet weapon's clip raises FireShotgunShells, any other FireBullet.
void CheckPlayerWeapons(std::vector<std::string>& errors) {
    engine::Engine world{engine::Engine::Inert{}};
    engine::GameObject* root = BuildInert(world, "player/Player");
    if (!root) return;
    const std::string file = "templates/player/Player.json: ";
    const WeaponController* wc = root->GetComponent<WeaponController>();
    if (!wc) {
        errors.push_back(file + "the player needs a WeaponController");
        return;
    }
    for (size_t i = 0; i < wc->weapons.size(); ++i) {
        const std::string where = file + "WeaponController/weapons/" + std::to_string(i) + ": ";
        engine::GameObject* w = wc->weapons[i].get();
        const WeaponStats* s = w ? w->GetComponent<WeaponStats>() : nullptr;
        // A null entry and an object without WeaponStats get the same message. The loop moves on
        // to the next weapon, since the checks below dereference s.
        if (!s) {
            errors.push_back(where + "needs an object with WeaponStats");
            continue;
        }
        // WeaponController::Start uses weapon1 and weapon2 of the upgrades as indexes into this
        // list, so position and number must agree: an entry at index 3 whose weaponNumber is 2 is
        // reported.
        if (s->weaponNumber != static_cast<int>(i))
            errors.push_back(where + "its WeaponStats has weaponNumber " + std::to_string(s->weaponNumber));
        // A missing controller does not end the pass: FireClip then gets a null set and the shared
        // clip is tested for the event instead.
        if (!s->animatorController) errors.push_back(where + "its WeaponStats needs an animatorController");
        const auto clip = FireClip(s->animatorController.get());
        // The pairing matters because FireShotgunShells returns at once for a weapon without
        // bulletSpread, while FireBullet on a weapon with it casts a single pellet and spends no
        // cartridge.
        const char* shot = s->bulletSpread ? "FireShotgunShells" : "FireBullet";
        if (!Raises(clip.get(), shot))
            errors.push_back(where + "its fire clip '" + (clip ? clip->name : std::string("?")) + "' does not raise " +
                             shot);
    }
    // The chain stops at the first condition that fails, as each branch uses pointers the earlier
    // ones have proved: m for the search, then blade for its main. The collider must sit on the
    // same object as the PlayerMeleeWeapon and be a trigger, because the blade learns of zombie
    // parts through OnTriggerEnter and OnTriggerExit.
    if (engine::GameObject* m = wc->meleeWeapon.get(); !m || !m->GetComponent<WeaponStats>())
        errors.push_back(
            file + "WeaponController/meleeWeapon: the machete carries a WeaponStats for its name, icon and clips");
    else if (const auto* blade = m->GetComponentInChildren<PlayerMeleeWeapon>();
             !blade || !blade->GetComponent<engine::Collider>() || !blade->GetComponent<engine::Collider>()->isTrigger)
        errors.push_back(file +
                         "WeaponController/meleeWeapon: the machete needs a PlayerMeleeWeapon on a trigger collider");
    else if (!blade->main || !blade->main->GetComponent<WeaponController>())
        errors.push_back(file +
                         "PlayerMeleeWeapon/main: must be the player, whose WeaponController opens the hit window");
    // Runs whatever the firearms and the machete reported, so one pass lists the problems of all
    // three.
    CheckThrowable(wc, errors);
}

}  // namespace

void RegisterWeapons(engine::ComponentRegistry& registry) {
    registry.Register<WeaponUpgrades>("WeaponUpgrades");
    registry.Register<WeaponStats>("WeaponStats");
    registry.Register<WeaponController>("WeaponController");
    registry.Register<PlayerMeleeWeapon>("PlayerMeleeWeapon");
    registry.Register<Grenade>("Grenade");
    registry.Register<GrenadeFuse>("GrenadeFuse");
    registry.Register<MuzzleFlashStar>("MuzzleFlashStar");
    engine::AddContentCheck("weapon records", CheckWeaponRecords);
    engine::AddContentCheck("player weapons", CheckPlayerWeapons);
    // The lambda adapts CheckAnimatorNames, which also takes the controller, parameter and name
    // tables, to the form of a check that receives just the error list.
    engine::AddContentCheck("player animation states", [](std::vector<std::string>& errors) {
        CheckAnimatorNames(kPlayerController, kPlayerStateParameter, kPlayerStateNames, kPlayerLayerNames, errors);
    });
}

}  // namespace game
