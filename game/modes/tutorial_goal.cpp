/*
 * Watches the player for one taught action and runs onDone when it is seen, or when it has been
 * impossible for long enough. Enabling clears armed_; the first Update that finds both the
 * player's weapons and the camera records a baseline through Arm, and Met compares against it from
 * then on. Player and camera are looked up by tag on each use, so no pointer is kept between
 * frames.
 */
#include "game/modes/tutorial_goal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/player/player_health.h"
#include "game/weapons/weapon_controller.h"

namespace game {
namespace {

WeaponController* Weapons() {
    engine::GameObject* p = engine::FindWithTag("Player");
    return p ? p->GetComponent<WeaponController>() : nullptr;
}

PlayerHealth* Health() {
    engine::GameObject* p = engine::FindWithTag("Player");
    return p ? p->GetComponent<PlayerHealth>() : nullptr;
}

engine::GameObject* View() { return engine::FindWithTag("MainCamera"); }

}  // namespace

void TutorialGoal::Describe(engine::Schema<TutorialGoal>& s) {
    s.Field("goal", &TutorialGoal::goal)
        .Field("lookDegrees", &TutorialGoal::lookDegrees)
        .Range(1, 3600)
        .Field("waitWhenImpossible", &TutorialGoal::waitWhenImpossible)
        .Range(0, 600)
        .Field("done", &TutorialGoal::done)
        .Field("onDone", &TutorialGoal::onDone);
}

// Watching starts afresh each time the step switches the goal on: what the player did before the
// hint showed does not count.
void TutorialGoal::OnEnable() {
    armed_ = false;
    impossibleFor_ = 0;
}

// Changes nothing and returns false until both objects exist, so Update simply tries again next
// frame.
bool TutorialGoal::Arm() {
    WeaponController* w = Weapons();
    engine::GameObject* view = View();
    if (!w || !view) return false;
    lastForward_ = view->transform().forward();
    turned_ = 0;
    startWeapon_ = w->activeWeapon;
    startGrenades_ = w->grenadeKitCount;
    startMedkits_ = w->healthKitCount;
    armed_ = true;
    return true;
}

bool TutorialGoal::Possible() const {
    const WeaponController* w = Weapons();
    if (!w) return false;
    switch (goal) {
        case TutorialGoalKind::Look:
        case TutorialGoalKind::SwitchWeapon: return true;
        case TutorialGoalKind::Reload:
            return w->reloadingNow() || (w->activeWeapon != 3 && w->curClipAmmo < w->maxClipAmmo && w->curAmmo >= 1);
        // A throw under way counts as possible, so the last grenade does not start the impossible
        // clock.
        case TutorialGoalKind::ThrowGrenade: return w->throwGrenade || w->grenadeKitCount >= 1;
        case TutorialGoalKind::Heal: {
            const PlayerHealth* h = Health();
            return w->healthKitCount >= 1 && h && h->curHealth < h->maxHealth;
        }
    }
    return false;
}

bool TutorialGoal::Met() {
    WeaponController* w = Weapons();
    if (!w) return false;
    switch (goal) {
        case TutorialGoalKind::Look: {
            if (engine::GameObject* view = View()) {
                const engine::Vector3 f = view->transform().forward();
                // Rounding can put the dot product of two unit vectors just above 1, where acos
                // gives NaN; turned_ would then stay NaN and never reach lookDegrees.
                const float c = std::clamp(glm::dot(glm::normalize(f), glm::normalize(lastForward_)), -1.f, 1.f);
                // Angles add up whatever their direction: 60 degrees right and 60 back make 120,
                // enough for the default.
                turned_ += glm::degrees(std::acos(c));
                lastForward_ = f;
            }
            return turned_ >= lookDegrees;
        }
        case TutorialGoalKind::Reload: return w->reloadingNow();
        case TutorialGoalKind::SwitchWeapon: return w->activeWeapon != startWeapon_;
        case TutorialGoalKind::ThrowGrenade: return w->throwGrenade || w->grenadeKitCount < startGrenades_;
        case TutorialGoalKind::Heal: return w->healthKitCount < startMedkits_;
    }
    return false;
}

void TutorialGoal::Update() {
    if (done) return;
    if (!armed_ && !Arm()) return;
    bool pass = Met();
    if (!pass && waitWhenImpossible > 0) {
        // Any frame in which the goal is possible resets the count, so only an unbroken wait
        // passes.
        impossibleFor_ = Possible() ? 0 : impossibleFor_ + engine::Time::deltaTime;
        pass = impossibleFor_ >= waitWhenImpossible;
    }
    if (!pass) return;
    // Set before the calls run, so the goal is already spent if one of them leads back here.
    done = true;
    engine::Invoke(onDone);
}

}  // namespace game
