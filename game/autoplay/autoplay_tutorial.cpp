// The bot in mission 1's tutorial: it reads the hint of the step it is on from what the step has
// switched on (a marked spot or zombie not yet fired, a goal not yet done) and does what the hint
// asks with the same fingers and keys as in play. Steps with nothing of that kind ("Kill all
// zombies") are ordinary mission play.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/platform/application.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/bot_geometry.h"
#include "game/enemies/enemy.h"
#include "game/modes/camera_controller.h"
#include "game/modes/mission_controller.h"
#include "game/modes/tutorial_goal.h"
#include "game/modes/tutorial_manager.h"
#include "game/modes/tutorial_object.h"
#include "game/player/player_health.h"
#include "game/weapons/weapon_controller.h"

namespace game {
namespace {

constexpr int kStickFinger = 0;
constexpr int kLookFinger = 1;
using bot::Flat;
using bot::kPi;
using bot::ThrowPitch;

// The first corner of the walkable path toward `goal`, or straight at it without one.
engine::Vector3 Heading(const engine::Vector3& from, const engine::Vector3& goal) {
    bool onPath = false;
    return bot::PathHeading(from, goal, onPath);
}

// What the current step waits for: the first marked thing not yet fired and goal not yet done
// among what is switched on under the manager.
struct Pending {
    TutorialObject* object = nullptr;
    TutorialGoal* goal = nullptr;
    engine::GameObject* group = nullptr;  // the step's zombies for a grenade, when it has them
};

Pending FindPending(engine::GameObject& manager) {
    Pending p;
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        engine::GameObject& o = t.gameObject();
        if (!o.activeInHierarchy()) return;
        if (auto* to = o.GetComponent<TutorialObject>(); to && !to->activated && !p.object) p.object = to;
        if (auto* g = o.GetComponent<TutorialGoal>(); g && !g->done && !p.goal) p.goal = g;
        if (o.name == "Group" && !p.group) p.group = &o;
        for (engine::Transform* c : t.children()) walk(*c);
    };
    walk(manager.transform());
    return p;
}

}  // namespace

void AutoplayBot::StickTo(const engine::Vector3& want) {
    const engine::Transform& body = player_->transform();
    const engine::Vector3 fwd = Flat(body.forward()), right = Flat(body.right());
    engine::Vector2 axes(glm::dot(want, right), glm::dot(want, fwd));
    engine::Vector2 offset(0, 0);
    const float mag = glm::length(axes);
    if (mag > 1e-3f) {
        const float dz = std::clamp(stick_->deadZone, 0.f, 0.99f);
        const float m = dz + std::min(mag, 1.f) * (1 - dz) + 0.02f;
        engine::Vector2 unit(1, 1);
        if (stick_->background) unit = stick_->background->screenScale;
        offset = axes / mag * m * stick_->handleRange * unit;
    }
    const engine::Vector2 to = stickFinger_.anchor + offset;
    if (to != stickFinger_.at) Move(kStickFinger, stickFinger_, to);
}

bool AutoplayBot::FollowTutorial(const Zombie* nearest, const Zombie* target) {
    if (opt_.mission != 1) return false;
    engine::GameObject* mcObject = engine_.FindWithTag("MissionController");
    auto* mc = mcObject ? mcObject->GetComponent<MissionController>() : nullptr;
    engine::GameObject* managerObject = mc ? mc->tutorialManager.get() : nullptr;
    auto* manager = managerObject ? managerObject->GetComponent<TutorialManager>() : nullptr;
    if (!manager || !managerObject->activeInHierarchy()) return false;
    if (tutorialSteps_.empty() || tutorialSteps_.back() != manager->tutNum) {
        tutorialSteps_.push_back(manager->tutNum);
        char line[96];
        std::snprintf(line, sizeof line, "tutorial step %d at %.1f s (frame %llu)", manager->tutNum, levelTime_,
                      static_cast<unsigned long long>(engine::Time::frameCount));
        Say(line);
    }
    const Pending p = FindPending(*managerObject);
    const engine::Vector3 pos = player_->transform().position();
    const bool busy = wc_->reloadingNow() || wc_->fireing || wc_->changeWeapon || wc_->changeWeaponToMelee ||
                      wc_->throwGrenade;
    auto key = [&](engine::KeyCode k) {
        if (levelTime_ < nextTutorialKey_) return;
        Key(static_cast<int>(k));
        nextTutorialKey_ = levelTime_ + 1.0;
    };

    if (p.object && p.object->objectNum == TutorialObject::kPlayerEnters) {
        // The marked spot: walk there once the mission's overview is over and it can be seen,
        // shooting whatever comes meanwhile.
        Fire(target);
        Look(target ? target : nearest, fireFinger_.down);
        Keys(nearest);
        const bool overview = mc->cameraController && mc->cameraController->gameObject().activeInHierarchy();
        StickTo(overview ? engine::Vector3(0, 0, 0) : Heading(pos, p.object->transform().position()));
        return true;
    }
    if (p.object && p.object->objectNum == TutorialObject::kZombieDies) {
        // The marked zombie: the one to aim at, walked up to until it is in sight and in reach.
        const Zombie* marked = nullptr;
        for (const Zombie& z : zombies_)
            if (z.root == &p.object->gameObject()) marked = &z;
        if (!marked) return false;
        Fire(marked->visible ? marked : target);
        Look(marked, fireFinger_.down);
        Keys(nearest);
        if (!marked->visible || marked->distance > 12.f) StickTo(Heading(pos, marked->root->transform().position()));
        else if (nearest && nearest->distance < opt_.keepAway) Walk(nearest);
        else StickTo({0, 0, 0});
        return true;
    }
    if (!p.goal) return false;  // nothing to follow: play the mission

    switch (p.goal->goal) {
        case TutorialGoalKind::Look: {
            // The stick is blocked: sweep the view round with the look finger.
            StickTo({0, 0, 0});
            if (fireFinger_.down) Lift(2, fireFinger_);
            const engine::Vector2 off = lookFinger_.at - lookFinger_.anchor;
            const float limit = 0.3f * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
            if (std::abs(off.x) > limit) Lift(kLookFinger, lookFinger_);
            else Move(kLookFinger, lookFinger_, lookFinger_.at + engine::Vector2(25, 0));
            return true;
        }
        case TutorialGoalKind::Reload:
            if (!busy && p.goal->Possible()) key(engine::KeyCode::R);
            return false;
        case TutorialGoalKind::SwitchWeapon:
            if (!busy) key(engine::KeyCode::Q);
            return false;
        case TutorialGoalKind::Heal:
            if (p.goal->Possible() && wc_->healTimer <= 0) key(engine::KeyCode::E);
            return false;
        case TutorialGoalKind::ThrowGrenade: {
            // The guns are blocked: turn to the group's middle, tilt for its distance and throw.
            if (!p.group || wc_->grenadeKitCount < 1) return false;
            engine::Vector3 sum(0, 0, 0);
            int n = 0;
            for (const Zombie& z : zombies_)
                if (z.root->transform().IsChildOf(p.group->transform())) {
                    sum += z.root->transform().position();
                    ++n;
                }
            if (n == 0) return false;
            const engine::Vector3 point = sum / static_cast<float>(n);
            if (fireFinger_.down) Lift(2, fireFinger_);
            if (nearest && nearest->distance < opt_.keepAway) Walk(nearest);
            else StickTo({0, 0, 0});
            if (tutorialAimSince_ < 0) tutorialAimSince_ = levelTime_;
            const engine::Vector3 flat = engine::Vector3(point.x - pos.x, 0, point.z - pos.z);
            const float pitch = ThrowPitch(glm::length(flat));
            Zombie spot;
            const engine::Vector3 eye = camera_->transform().position();
            spot.aim = eye + Flat(flat) * 10.f + engine::Vector3(0, 10.f * std::tan(pitch * kPi / 180.f), 0);
            spot.distance = glm::length(flat);
            spot.visible = true;
            Look(&spot, false);
            const float yawErr = std::abs(glm::degrees(
                std::acos(std::clamp(glm::dot(Flat(flat), Flat(player_->transform().forward())), -1.f, 1.f))));
            // Once on aim, or after a while of turning (a zombie in the way, a crowd that moves).
            if (!busy && (yawErr < 3.f || levelTime_ - tutorialAimSince_ > 3.0)) {
                key(engine::KeyCode::G);
                tutorialAimSince_ = -1;
            }
            return true;
        }
    }
    return false;
}

}  // namespace game
