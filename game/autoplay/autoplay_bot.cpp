// Contents:
//   helpers: angles, zombies of colliders, solid ray hits
//   the bot: time, messages, failure, the step before each frame
//   menus and the loading screen
//   playing: finding the player, observing zombies, the per-frame decision (StepPlaying), traces
//   aiming and firing, looking, keys, ammunition, melee, grenades (planning, aiming, throwing)
//   walking (clear ways ahead), fingers and keys, letting everything go
//   pickups

#include "game/autoplay/autoplay_bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/scene_manager.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay/bot_geometry.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_layers.h"
#include "game/enemies/item.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"
#include "game/player/camera_movement.h"
#include "game/player/player_health.h"
#include "game/state/loading_screen_control.h"
#include "game/state/menu_buttons.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

constexpr int kStickFinger = 0;
constexpr int kLookFinger = 1;
constexpr int kFireFinger = 2;
constexpr int kTapFinger = 0;  // the menu tap, before any other finger is down

// Layers that are not level geometry: the player's body and aim volume, zombie senses, living
// bodies and parts, the machete's cutting volume and grenades.
constexpr int kNotLevel = LayerBit(kLayerPlayer) | LayerBit(kLayerAim) | LayerBit(kLayerEnemySenses) |
                          LayerBit(kLayerEnemyBody) | LayerBit(kLayerEnemyParts) | LayerBit(kLayerPlayerBlade) |
                          LayerBit(kLayerGrenade);
constexpr int kLevelMask = ~kNotLevel;
constexpr int kZombieMask = LayerBit(kLayerEnemyBody) | LayerBit(kLayerEnemyParts);

using bot::Flat;
using bot::kPi;
using bot::PathHeading;
using bot::RotateY;
using bot::ThrowPitch;
float Degrees(float radians) { return radians * 180.f / kPi; }
float WrapDegrees(float a) {
    a = std::fmod(a + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}
float YawOf(const Vector3& d) { return Degrees(std::atan2(d.x, d.z)); }
float PitchOf(const Vector3& d) { return Degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))); }

// The living zombie a collider belongs to, or null.
GameObject* LivingZombieOf(const engine::Collider* c) {
    if (!c) return nullptr;
    for (const engine::Transform* t = &c->gameObject().transform(); t; t = t->parent()) {
        GameObject& o = const_cast<GameObject&>(t->gameObject());
        if (auto* e = o.GetComponent<Enemy>()) return e->curHealth > 0 && !o.markedForDestroy() ? &o : nullptr;
    }
    return nullptr;
}

// The nearest solid hit of a ray: triggers (pickups, sense volumes) do not stop a look or a step.
bool SolidHit(const Vector3& from, const Vector3& dir, float dist, int mask, engine::RaycastHit& out,
              bool zombieTriggersCount = false) {
    for (const auto& h : engine::Physics::RaycastAll(from, dir, dist, mask)) {
        if (!h.collider) continue;
        const int layer = h.collider->gameObject().layer;
        const bool zombie = (kZombieMask >> layer) & 1;
        if (h.collider->isTrigger && !(zombie && zombieTriggersCount)) continue;
        out = h;
        return true;
    }
    return false;
}

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); }

std::string OneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, AutoplayOptions options) : engine_(engine), opt_(std::move(options)) {
    if (opt_.level.empty())
        opt_.level = "Level" +
                     std::to_string(opt_.mission > 0 ? MenuButtons::SceneForMission(opt_.mission) : opt_.arena);
    if (!opt_.fromMenu) phase_ = Phase::Loading;
}

AutoplayBot::~AutoplayBot() {
    for (int k : keysDown_) Input::QueueKey(static_cast<engine::KeyCode>(k), false);
    ReleaseEverything();
}

double AutoplayBot::RealSeconds() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void AutoplayBot::Say(const std::string& line) {
    if (opt_.report) opt_.report(line);
}

void AutoplayBot::Fail(const std::string& why) {
    ReleaseEverything();
    failure_ = why;
    phase_ = Phase::Failed;
}

void AutoplayBot::BeforeFrame() {
    if (startReal_ < 0) startReal_ = RealSeconds();
    // Keys are taps: up in the frame after they went down.
    for (int k : keysDown_) Input::QueueKey(static_cast<engine::KeyCode>(k), false);
    keysDown_.clear();
    // The game is held under a full-screen ad: close it first; the bot's own fingers stay as they are.
    const int closedBefore = adCloser_.adsClosed();
    if (adCloser_.Step(engine_)) {
        if (adCloser_.adsClosed() > closedBefore)
            Say("ad closed in scene '" + engine::SceneManager::ActiveSceneName() + "'");
        return;
    }
    switch (phase_) {
        case Phase::Menu: StepMenu(); break;
        case Phase::Loading: StepLoading(); break;
        case Phase::Playing: StepPlaying(); break;
        case Phase::Ended:
        case Phase::Failed: break;
    }
}

engine::Vector2 AutoplayBot::CentreOf(GameObject* widget) const {
    if (auto* ui = engine_.GetSystem<engine::UiSystem>()) ui->Layout();
    auto* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->screenRect.center() : Vector2(0, 0);
}

std::vector<std::string> AutoplayBot::MenuRoute() const {
    if (opt_.mission > 0) {
        const int campaign = MenuButtons::SceneForMission(opt_.mission);
        const std::string c = std::to_string(campaign);
        return {"CanvasMenu/Screen/MainMenu/CampaignButton", "CanvasMenu/Screen/MissionMapsMenu/CampaignButton" + c,
                "CanvasMenu/Screen/MissionsMenu/Campaign" + c + "/Grid/MissionButton" + std::to_string(opt_.mission)};
    }
    return {"CanvasMenu/Screen/MainMenu/ArenaButton",
            "CanvasMenu/Screen/ArenaMenu/ArenaButton" + std::to_string(opt_.arena)};
}

void AutoplayBot::StepMenu() {
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    const std::vector<std::string> route = MenuRoute();
    if (tapping_) {
        Input::QueueTouchUp(kTapFinger, tapAt_);
        tapping_ = false;
        menuFrames_ = 0;
        if (++menuStep_ >= route.size()) phase_ = Phase::Loading;
        return;
    }
    if (RealSeconds() - startReal_ > opt_.loadTimeoutSeconds) {
        Fail("autoplay: no main menu after " + OneDecimal(opt_.loadTimeoutSeconds) + " s (scene '" + scene + "')");
        return;
    }
    if (scene != "MainMenu") return;
    // Give each page a few frames to show and lay itself out.
    if (++menuFrames_ < 3) return;
    auto* ui = engine_.GetSystem<engine::UiSystem>();
    if (!ui) {
        Fail("autoplay: the engine has no UI system to tap the menu with");
        return;
    }
    // A locked mission's button does nothing: said at once rather than after the loading timeout.
    if (opt_.mission > 0 && MissionLocked()) {
        Fail("autoplay: mission " + std::to_string(opt_.mission) + " is locked in this record");
        return;
    }
    const std::string& path = route[menuStep_];
    GameObject* button = engine_.Find(path);
    if (!button || !button->activeInHierarchy()) {
        if (menuFrames_ > 120) Fail("autoplay: no button " + path + " in the main menu");
        return;
    }
    tapAt_ = CentreOf(button);
    if (ui->Raycast(tapAt_) != button) {
        if (menuFrames_ > 120) Fail("autoplay: " + path + " is covered by another widget");
        return;
    }
    Input::QueueTouchDown(kTapFinger, tapAt_);
    tapping_ = true;
}

void AutoplayBot::StepLoading() {
    const std::string& level = opt_.level;
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    // The last tap chose; a choice the menu refuses (a locked mission) leaves the menu up.
    if (scene == "MainMenu" && opt_.fromMenu && ++menuLeftFrames_ > 30) {
        Fail(opt_.mission > 0
                 ? "autoplay: mission " + std::to_string(opt_.mission) + " is locked: its button does nothing"
                 : "autoplay: the arena button did not leave the main menu");
        return;
    }
    if (scene == level && FindPlayer()) {
        levelStart_ = engine::Time::timeAsDouble;
        phase_ = Phase::Playing;
        StepPlaying();
        return;
    }
    // Each loading-screen frame waits for the loader's thread: the number of frames the loading
    // takes then no longer depends on the machine, and a seed repeats a game frame for frame.
    if (scene == "LoadingScreen")
        if (auto* control = engine_.FindObjectOfType<LoadingScreenControl>())
            if (const auto& op = control->operation())
                while (!op->ready() && RealSeconds() - startReal_ <= opt_.loadTimeoutSeconds)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (RealSeconds() - startReal_ > opt_.loadTimeoutSeconds)
        Fail("autoplay: no level '" + level + "' after " + OneDecimal(opt_.loadTimeoutSeconds) + " s (scene '" + scene +
             "')");
}

bool AutoplayBot::FindPlayer() {
    GameObject* p = engine_.FindWithTag("Player");
    if (!p) return false;
    engine::Transform* hud = p->transform().Find("HUD");
    GameObject* cam = engine_.FindWithTag("MainCamera");
    if (!hud || !cam) return false;
    auto child = [&](const char* name) -> GameObject* {
        engine::Transform* t = hud->Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    GameObject* stick = child("Stick");
    GameObject* look = child("LookArea");
    GameObject* fire = child("FireButton");
    auto* wc = p->GetComponent<WeaponController>();
    auto* health = p->GetComponent<PlayerHealth>();
    auto* yaw = p->GetComponent<CameraMovement>();
    auto* pitch = cam->GetComponent<CameraMovement>();
    if (!stick || !look || !fire || !wc || !health || !yaw || !pitch || !stick->GetComponent<engine::Joystick>())
        return false;
    player_ = p;
    camera_ = cam;
    stickObject_ = stick;
    lookArea_ = look;
    fireButton_ = fire;
    stick_ = stick->GetComponent<engine::Joystick>();
    wc_ = wc;
    playerHealth_ = health;
    yawControl_ = yaw;
    pitchControl_ = pitch;
    return true;
}

void AutoplayBot::Observe() {
    levelTime_ = engine::Time::timeAsDouble - levelStart_;
    const Vector3 eye = camera_->transform().position();
    zombies_.clear();
    for (GameObject* o : engine_.FindObjectsWithTag("Enemy")) {
        auto* e = o->GetComponent<Enemy>();
        if (!e || e->curHealth <= 0 || o->markedForDestroy()) continue;
        Zombie z;
        z.root = o;
        engine::Transform* bone = o->transform().Find(opt_.aimAt);
        z.aim = bone ? bone->position() : o->transform().position() + Vector3(0, 1.1f, 0);
        z.distance = glm::length(z.aim - eye);
        zombies_.push_back(z);
    }
    std::sort(zombies_.begin(), zombies_.end(),
              [](const Zombie& a, const Zombie& b) { return a.distance < b.distance; });
    living_ = static_cast<int>(zombies_.size());
    // Sight lines for the nearest few: the ones that matter for aiming.
    for (size_t i = 0; i < zombies_.size() && i < 8; ++i) {
        Zombie& z = zombies_[i];
        const Vector3 d = z.aim - eye;
        engine::RaycastHit hit;
        z.visible = z.distance < 1e-3f || !SolidHit(eye, d / z.distance, z.distance - 0.3f, kLevelMask, hit);
        if (z.visible) lastSeen_ = levelTime_;
    }

    health_ = playerHealth_->curHealth;
    if (lastHealth_ >= 0 && health_ < lastHealth_) {
        damageTaken_ += lastHealth_ - health_;
        lastProgress_ = levelTime_;
    }
    lastHealth_ = health_;
    const int clip = wc_->curClipAmmo;
    if (lastWeapon_ == wc_->activeWeapon && lastClip_ > clip) cartridgesFired_ += lastClip_ - clip;
    lastClip_ = clip;
    lastWeapon_ = wc_->activeWeapon;

    if (GameObject* canvas = engine_.FindWithTag("Canvas"))
        if (auto* pm = canvas->GetComponent<PauseMenu>(); pm && pm->totalKillCount != kills_) {
            kills_ = pm->totalKillCount;
            lastProgress_ = levelTime_;
        }
    if (GameObject* spawner = opt_.mission > 0 ? nullptr : engine_.FindWithTag("ArenaSpawner"))
        if (auto* as = spawner->GetComponent<ArenaSpawner>(); as && as->wave != wave_) {
            wave_ = as->wave;
            lastProgress_ = levelTime_;
            waves_.push_back({wave_, levelTime_, kills_, health_});
            if (wave_ <= 20)
                Say("wave " + std::to_string(wave_) + " reached at " + OneDecimal(levelTime_) + " s, " +
                    std::to_string(kills_) + " kills, health " +
                    std::to_string(static_cast<int>(std::lround(health_))));
            else Say("all waves cleared at " + OneDecimal(levelTime_) + " s, " + std::to_string(kills_) + " kills");
        }
}

void AutoplayBot::StepPlaying() {
    if (!player_ || !camera_ || !wc_ || !playerHealth_ || !yawControl_ || !pitchControl_ || !stick_) {
        Fail("autoplay: the player went away during the game");
        return;
    }
    Observe();

    // The result panel ends the game for the bot.
    if (GameObject* canvas = engine_.FindWithTag("Canvas"))
        if (auto* pm = canvas->GetComponent<PauseMenu>();
            pm && pm->gameEndMenu && pm->gameEndMenu->activeInHierarchy()) {
            resultTexts_ = {TextOf(pm->surviveWaveText), TextOf(pm->killCountText), TextOf(pm->cashCountText)};
            for (const auto& t : resultTexts_) Say(t);
            ReleaseEverything();
            phase_ = Phase::Ended;
            return;
        }
    if (opt_.gameTimeLimit > 0 && levelTime_ >= opt_.gameTimeLimit) {
        timeLimitReached_ = true;
        Fail("autoplay: time limit of " + OneDecimal(opt_.gameTimeLimit) + " s of game time reached in wave " +
             std::to_string(wave_) + " without a result");
        return;
    }
    if (opt_.stallSeconds > 0 && levelTime_ - lastProgress_ >= opt_.stallSeconds && !playerHealth_->death) {
        Fail("autoplay: stuck " +
             (opt_.mission > 0
                  ? "in mission " + std::to_string(opt_.mission) + " at " + std::to_string(kills_) + " kills"
                  : "in wave " + std::to_string(wave_)) +
             ": no kill, no blow taken and no new wave for " + OneDecimal(opt_.stallSeconds) + " s of game time");
        return;
    }
    if (playerHealth_->death) {  // nothing to do but wait for the result panel
        ReleaseEverything();
        return;
    }

    // Fingers go down in id order so that each one's place in the touch list is its id.
    if (!stickFinger_.down) {
        Press(kStickFinger, stickFinger_,
              CentreOf(stick_->background ? &stick_->background->gameObject() : stickObject_.get()));
        return;
    }
    if (!lookFinger_.down) {
        // A spot of the look area that no button covers.
        auto* ui = engine_.GetSystem<engine::UiSystem>();
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        for (Vector2 p : {Vector2(w * 0.5f, h * 0.62f), Vector2(w * 0.4f, h * 0.5f), Vector2(w * 0.6f, h * 0.7f)}) {
            if (!ui || ui->Raycast(p) == lookArea_.get()) {
                Press(kLookFinger, lookFinger_, p);
                break;
            }
        }
        return;
    }

    const Zombie* nearest = zombies_.empty() ? nullptr : &zombies_.front();
    const Zombie* target = nullptr;
    for (const Zombie& z : zombies_)
        if (z.visible) {
            target = &z;
            break;
        }
    // Stay on the zombie in the sights unless another one is clearly closer: flicking between
    // two at the same distance wastes rounds.
    for (const Zombie& z : zombies_)
        if (target && z.root == target_.get() && z.visible && z.distance < target->distance + 3.f) target = &z;
    target_ = target ? target->root : nullptr;
    if (FollowTutorial(nearest, target)) {
        if (opt_.trace && levelTime_ >= nextTrace_) {
            nextTrace_ = levelTime_ + 1.0;
            Trace(nearest, target);
        }
        return;
    }
    Vector3 throwAt(0, 0, 0);
    if (wc_->throwGrenade && throwing_) {
        // The grenade leaves the hand half a second into the throw: the view holds till then.
        if (fireFinger_.down) Lift(kFireFinger, fireFinger_);
        AimThrow(throwPoint_);
    } else if (nearest && nearest->distance > 4.f && PlanGrenade(throwAt) && Grenade(throwAt)) {
        // The view belongs to the throw for now.
    } else {
        throwing_ = false;
        aimingSince_ = -1;
        Fire(target);
        Look(target ? target : nearest, fireFinger_.down);
    }
    Keys(nearest);
    MeleeChoice(nearest);
    Walk(nearest);
    if (opt_.trace && levelTime_ >= nextTrace_) {
        nextTrace_ = levelTime_ + 1.0;
        Trace(nearest, target);
    }
}

void AutoplayBot::Trace(const Zombie* nearest, const Zombie* target) {
    const Vector3 p = player_->transform().position();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "t %.1f wave %d at (%.1f, %.1f, %.1f) yaw %.0f pitch %.0f health %.0f weapon %d clip %d/%d+%d "
                  "living %d nearest %.1f%s hp %d at (%.1f, %.1f, %.1f) target %s firing %d stick (%.0f, %.0f) "
                  "grenades %d/%d",
                  levelTime_, wave_, p.x, p.y, p.z, YawOf(player_->transform().forward()),
                  PitchOf(camera_->transform().forward()), health_, wc_->activeWeapon, wc_->curClipAmmo,
                  wc_->maxClipAmmo, wc_->curAmmo, living_, nearest ? nearest->distance : -1.f,
                  nearest && nearest->visible ? " seen" : "",
                  nearest ? nearest->root->GetComponent<Enemy>()->curHealth : 0, nearest ? nearest->aim.x : 0.f,
                  nearest ? nearest->aim.y : 0.f, nearest ? nearest->aim.z : 0.f,
                  target ? OneDecimal(target->distance).c_str() : "-", fireFinger_.down ? 1 : 0,
                  stickFinger_.at.x - stickFinger_.anchor.x, stickFinger_.at.y - stickFinger_.anchor.y, grenades_,
                  wc_->grenadeKitCount);
    std::string line = buf;
    // The nearest zombie's own view of the fight: why it walks, waits or strikes.
    if (nearest)
        if (const Enemy* e = nearest->root->GetComponent<Enemy>()) {
            const engine::NavMeshAgent* nav = e->agent();
            char z[200];
            std::snprintf(z, sizeof z, " | zombie walk %d face %d attack %d hit %d path %d remaining %.2f stop %.2f",
                          e->walking ? 1 : 0, e->facing ? 1 : 0, e->attacking ? 1 : 0, e->takeHit ? 1 : 0,
                          e->pathAvailable ? 1 : 0, nav ? nav->remainingDistance() : -1.f,
                          nav ? nav->stoppingDistance : -1.f);
            line += z;
        }
    opt_.trace(line);
}

const engine::Transform& AutoplayBot::ShotTransform() const {
    if (GameObject* g = wc_->bulletSpawnRotateTransform.get()) return g->transform();
    return camera_->transform();
}

bool AutoplayBot::CrosshairOnZombie(float range) const {
    const engine::Transform& gun = ShotTransform();
    const engine::Transform& from = wc_->bulletSpawnPoint ? wc_->bulletSpawnPoint->transform() : gun;
    engine::RaycastHit hit;
    if (!SolidHit(from.position(), gun.forward(), range, kLevelMask | kZombieMask, hit, true)) return false;
    return LivingZombieOf(hit.collider) != nullptr;
}

void AutoplayBot::Fire(const Zombie* target) {
    const bool melee = wc_->activeWeapon == 3;
    const float range = melee ? opt_.meleeReach
                              : std::min(opt_.shotReach,
                                         std::max(5.f, opt_.fireRangeShare * static_cast<float>(wc_->weaponRange)));
    // The gun, kicked by its recoil, on a zombie and close enough to the bone aimed at that the shot
    // is not a graze: a held trigger lets go while the kick is large and fires again once it settles,
    // in bursts, as a player waits for the crosshair to close.
    bool onAim = false;
    if (target) {
        const engine::Transform& gun = ShotTransform();
        const Vector3 d = target->aim - gun.position();
        const float err = Degrees(std::acos(std::clamp(glm::dot(glm::normalize(d), gun.forward()), -1.f, 1.f)));
        onAim = melee || err <= std::max(0.6f, Degrees(std::atan2(0.2f, target->distance)));
    }
    bool want = target && onAim && target->distance <= range + 0.5f && CrosshairOnZombie(range + 1.f);
    if (want) fireHold_ = 8;  // a few frames of grace: recoil and a turning zombie flick the crosshair off
    else if (fireHold_ > 0 && target) want = --fireHold_ > 0;
    else fireHold_ = 0;

    if (want && !fireFinger_.down) {
        Press(kFireFinger, fireFinger_, CentreOf(fireButton_.get()));
        ++firePresses_;
    } else if (!want && fireFinger_.down) {
        Lift(kFireFinger, fireFinger_);
    } else if (fireFinger_.down) {
        // A finger dragged far off the button is put back on it (one frame without fire).
        const Vector2 off = fireFinger_.at - fireFinger_.anchor;
        if (std::abs(off.x) > 200 || std::abs(off.y) > 150) Lift(kFireFinger, fireFinger_);
    }
    if (fireFinger_.down) ++framesFiring_;
}

void AutoplayBot::Look(const Zombie* target, bool firing) {
    const engine::Transform& cam = camera_->transform();
    float yawErr = 0, pitchErr = 0;
    const float curYaw = YawOf(player_->transform().forward());
    const float curPitch = PitchOf(cam.forward());
    if (target) {
        const Vector3 d = target->aim - cam.position();
        yawErr = WrapDegrees(YawOf(d) - curYaw);
        pitchErr = PitchOf(d) - curPitch;
    } else {
        pitchErr = -curPitch;  // nothing to look at: level the view
    }
    // The drag that turns by the error under the sensitivity that will apply: the fire button's
    // drag area while it is held, the look area otherwise.
    const float sx = firing ? yawControl_->sensitivityXFire : yawControl_->sensitivityXNormal;
    const float sy = firing ? pitchControl_->sensitivityYFire : pitchControl_->sensitivityYNormal;
    auto drag = [&](float err, float sens) {
        if (std::abs(err) < 0.15f || std::abs(sens) < 1e-6f) return 0.f;
        return std::clamp(opt_.lookGain * err / sens, -opt_.maxDragPixels, opt_.maxDragPixels);
    };
    const Vector2 d(drag(yawErr, sx), drag(pitchErr, sy));
    if (firing) {
        if (d.x != 0 || d.y != 0) Move(kFireFinger, fireFinger_, fireFinger_.at + d);
        return;
    }
    if (d.x != 0 || d.y != 0) Move(kLookFinger, lookFinger_, lookFinger_.at + d);
    // Near the edge of its travel the look finger is lifted and put down again at its spot; only
    // while the fire finger is up, which would otherwise move into the look finger's place.
    const Vector2 off = lookFinger_.at - lookFinger_.anchor;
    const float limit = 0.3f * static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
    if (!fireFinger_.down && (std::abs(off.x) > limit || std::abs(off.y) > limit)) {
        Lift(kLookFinger, lookFinger_);  // the next frame puts it down again
    }
}

void AutoplayBot::Keys(const Zombie* nearest) {
    const double now = levelTime_;
    const bool firearm = wc_->activeWeapon != 3;
    const bool busy = wc_->reloadingNow() || wc_->fireing || wc_->changeWeapon || wc_->changeWeaponToMelee ||
                      wc_->throwGrenade;
    const float closest = nearest ? nearest->distance : 1e9f;

    if (health_ < opt_.healBelow * playerHealth_->maxHealth && wc_->healthKitCount > 0 && wc_->healTimer <= 0 &&
        now >= nextHeal_) {
        Key(static_cast<int>(engine::KeyCode::E));
        ++medkits_;
        nextHeal_ = now + 0.5;
        return;
    }
    if (firearm && wc_->curClipAmmo <= 0 && wc_->curAmmo <= 0 && !busy && now >= nextSwitch_) {
        Key(static_cast<int>(engine::KeyCode::Q));
        ++switches_;
        nextSwitch_ = now + 1.5;
        return;
    }
    const bool low = wc_->curClipAmmo <
                     std::max(1, static_cast<int>(opt_.reloadBelow * static_cast<float>(wc_->maxClipAmmo)));
    const bool calm = closest > opt_.reloadSafeDistance && !fireFinger_.down;
    const bool topUp = zombies_.empty() && wc_->curClipAmmo < wc_->maxClipAmmo;  // between waves
    if (firearm && (low || topUp) && calm && wc_->curAmmo > 0 && wc_->curClipAmmo < wc_->maxClipAmmo && !busy &&
        now >= nextReload_) {
        Key(static_cast<int>(engine::KeyCode::R));
        ++reloads_;
        nextReload_ = now + 1.0;
    }
}

void AutoplayBot::FirearmRounds(int& rounds, int& full) const {
    rounds = full = 0;
    for (const auto& w : {wc_->weapon1, wc_->weapon2}) {
        GameObject* o = w.get();
        const WeaponStats* s = o ? o->GetComponent<WeaponStats>() : nullptr;
        if (!s) continue;
        full += s->maxAmmo + s->maxClipAmmo;
        // A firearm that has not been in hand yet has not taken its values: it is full.
        rounds += s->started() ? s->curAmmo + s->curClipAmmo : s->maxAmmo + s->maxClipAmmo;
    }
}

void AutoplayBot::MeleeChoice(const Zombie* nearest) {
    if (levelTime_ < nextMeleeSwitch_ || wc_->changeWeapon || wc_->changeWeaponToMelee || wc_->throwGrenade ||
        wc_->meleeAttacking || wc_->reloadingNow())
        return;
    int rounds = 0, full = 0;
    FirearmRounds(rounds, full);
    int near = 0;
    for (const Zombie& z : zombies_)
        if (z.distance <= opt_.meleeLoneRadius) ++near;
    const bool lone = near == 1;
    const bool close = nearest && nearest->distance <= opt_.meleeCloseDistance;
    const bool low = full > 0 && static_cast<float>(rounds) < opt_.meleeLowAmmo * static_cast<float>(full);
    const bool inHand = wc_->activeWeapon == 3;
    // Back to a firearm once a second zombie comes near or the lone one is gone, a little farther
    // off than the distance that brought the machete out, so that the bot does not flick between.
    const bool wantMachete = inHand ? rounds == 0 || (near == 1 && nearest->distance <= opt_.meleeCloseDistance + 2)
                                    : low && lone && close;
    if (wantMachete == inHand) return;
    Key(static_cast<int>(engine::KeyCode::F));
    ++meleeSwitches_;
    nextMeleeSwitch_ = levelTime_ + 2.0;
}

bool AutoplayBot::PlanGrenade(Vector3& point) const {
    if (wc_->grenadeKitCount < 1 || levelTime_ < nextGrenade_ || wc_->throwGrenade || wc_->changeWeapon ||
        wc_->changeWeaponToMelee)
        return false;
    const Vector3 me = player_->transform().position();
    auto flatDistance = [](const Vector3& a, const Vector3& b) {
        return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
    };
    int best = 0;
    for (const Zombie& z : zombies_) {
        const Vector3 p = z.root->transform().position();
        const float d = flatDistance(p, me);
        if (d < opt_.grenadeMinDistance || d > opt_.grenadeMaxDistance) continue;
        int count = 0;
        Vector3 sum(0, 0, 0), velocity(0, 0, 0);
        for (const Zombie& other : zombies_) {
            const Vector3 q = other.root->transform().position();
            if (flatDistance(q, p) <= opt_.grenadeGroupRadius) {
                ++count;
                sum += q;
                if (const engine::NavMeshAgent* nav = other.root->GetComponent<Enemy>()->agent())
                    velocity += nav->velocity();
            }
        }
        if (count > best) {
            best = count;
            // Where the group will be when the grenade goes off: the release comes about half a
            // second after the key, the fuse burns three; walkers keep coming meanwhile.
            constexpr float kUntilBlast = 3.6f;
            point = (sum + velocity * kUntilBlast) / static_cast<float>(count);
        }
    }
    if (best < opt_.grenadeGroupSize) return false;
    // A group that will be on top of the player by then is the firearm's, not a grenade's.
    if (flatDistance(point, me) < 5.5f) return false;
    // The throw needs an open line to the group's point, above the heads of anything in between.
    const Vector3 eye = camera_->transform().position();
    const Vector3 to = point + Vector3(0, 1.5f, 0) - eye;
    engine::RaycastHit hit;
    return !SolidHit(eye, glm::normalize(to), glm::length(to), kLevelMask, hit);
}

bool AutoplayBot::Grenade(const Vector3& point) {
    if (aimingSince_ < 0) aimingSince_ = levelTime_;
    if (levelTime_ - aimingSince_ > 1.5) {  // it will not settle (a wall, a turning crowd): later
        nextGrenade_ = levelTime_ + opt_.grenadeMinSpacing;
        aimingSince_ = -1;
        return false;
    }
    if (fireFinger_.down) Lift(kFireFinger, fireFinger_);
    if (AimThrow(point) && !wc_->reloadingNow() && !wc_->fireing && !wc_->meleeAttacking) {
        Key(static_cast<int>(engine::KeyCode::G));
        throwing_ = true;
        throwPoint_ = point;
        ++grenades_;
        nextGrenade_ = levelTime_ + opt_.grenadeMinSpacing;
        aimingSince_ = -1;
    }
    return true;
}

bool AutoplayBot::AimThrow(const Vector3& point) {
    const engine::Transform& cam = camera_->transform();
    Vector3 flat = point - player_->transform().position();
    flat.y = 0;
    const float pitch = ThrowPitch(glm::length(flat));
    const Vector3 dir = Flat(flat);
    Zombie spot;
    spot.aim = cam.position() + dir * 10.f + Vector3(0, 10.f * std::tan(pitch * kPi / 180.f), 0);
    spot.distance = glm::length(flat);
    spot.visible = true;
    Look(&spot, false);
    const float yawErr = WrapDegrees(YawOf(dir) - YawOf(player_->transform().forward()));
    // The grenade flies along the shot origin's forward (under the recoil's kick, without the
    // pellets' spread).
    const engine::Transform& origin = wc_->bulletSpawnPoint ? wc_->bulletSpawnPoint->transform() : cam;
    const float pitchErr = pitch - PitchOf(origin.forward());
    return std::abs(yawErr) < 2.5f && std::abs(pitchErr) < 2.5f;
}

bool AutoplayBot::ClearAhead(const Vector3& dir, float clearance) const {
    // Rays from the middle and both edges of the body (0.35 m round), at knee and chest height:
    // a heading that grazes a wall is blocked as well as one that meets it.
    constexpr float kBodyRadius = 0.35f;
    const Vector3 p = player_->transform().position();
    const Vector3 across = RotateY(dir, 90.f) * kBodyRadius;
    engine::RaycastHit hit;
    for (float dy : {-0.55f, 0.3f})
        for (float side : {0.f, -1.f, 1.f})
            if (SolidHit(p + Vector3(0, dy, 0) + across * side, dir, clearance + kBodyRadius, kLevelMask, hit))
                return false;
    return true;
}

void AutoplayBot::Walk(const Zombie* nearest) {
    const engine::Transform& body = player_->transform();
    const Vector3 pos = body.position();
    Vector3 want(0, 0, 0);
    bool onPath = false;  // the heading follows a path of the walkable ground, which clears the walls
    if (nearest && wc_->activeWeapon == 3) {
        // The machete reaches a step: close in on the nearest, stand and swing, and step back when
        // it presses closer than the swing's arc can meet it.
        const Vector3 toZombie = Flat(nearest->root->transform().position() - pos);
        if (nearest->distance > opt_.meleeReach) want = toZombie;
        else if (nearest->distance < opt_.meleeNear) want = -toZombie;
    } else if (nearest && nearest->distance < opt_.keepAway) {
        // Away from everyone close, weighted by how close, and a little sideways round the nearest.
        for (const Zombie& z : zombies_) {
            if (z.distance >= opt_.keepAway) break;
            const Vector3 away = Flat(pos - z.root->transform().position());
            want += away * (1.2f - z.distance / opt_.keepAway);
        }
        if (levelTime_ >= nextStrafeFlip_) {
            strafeSide_ = -strafeSide_;
            nextStrafeFlip_ = levelTime_ + 3.0;
        }
        const Vector3 toZombie = Flat(nearest->root->transform().position() - pos);
        want = Flat(want) + RotateY(toZombie, 90.f) * (0.5f * strafeSide_);
    } else if ((opt_.mission == 0 || MissionPickupsAllowed()) && SeekPickup(nearest, want)) {
        // (the heading to a pickup)
    } else if (opt_.mission > 0) {
        Vector3 goal;
        if (MissionWalkGoal(nearest, goal)) want = Unstuck(PathHeading(pos, goal, onPath), onPath);
    } else if (nearest && levelTime_ - lastSeen_ > 2.5) {
        // Nobody in sight for a while: go and find the nearest along the walkable ground, or
        // straight at it where there is no mesh (the wall checks below steer round what is there).
        engine::NavMeshPath path;
        const Vector3 goal = nearest->root->transform().position();
        want = Flat(goal - pos);
        if (engine::NavMesh::CalculatePath(pos, goal, engine::NavMesh::AllAreas, path))
            for (const Vector3& c : path.corners)
                if (glm::length(Vector3(c.x - pos.x, 0, c.z - pos.z)) > 0.6f) {
                    want = Flat(c - pos);
                    break;
                }
    }
    want = Flat(want);
    // A path's corners hug the walls they turn round: along one only a wall right ahead counts.
    if (glm::length(want) > 0 && !ClearAhead(want, onPath ? 0.2f : opt_.wallClearance)) {
        // Blocked: the nearest free heading, ever wider, on the side taken last time first, so
        // that the bot slides along a wall one way instead of dithering in front of it.
        Vector3 found(0, 0, 0);
        for (float side : {strafeSide_, -strafeSide_}) {
            for (float a : {35.f, 70.f, 105.f, 140.f})
                if (ClearAhead(RotateY(want, a * side), opt_.wallClearance)) {
                    found = RotateY(want, a * side);
                    strafeSide_ = side;
                    break;
                }
            if (glm::length(found) > 0) break;
        }
        want = found;
    }
    // The stick in the body's own axes; the handle's travel past the dead zone gives the axes.
    const Vector3 fwd = Flat(body.forward()), right = Flat(body.right());
    Vector2 axes(glm::dot(want, right), glm::dot(want, fwd));
    Vector2 offset(0, 0);
    const float mag = glm::length(axes);
    if (mag > 1e-3f) {
        const float dz = std::clamp(stick_->deadZone, 0.f, 0.99f);
        const float m = dz + std::min(mag, 1.f) * (1 - dz) + 0.02f;
        Vector2 unit(1, 1);
        if (stick_->background) unit = stick_->background->screenScale;
        offset = axes / mag * m * stick_->handleRange * unit;
    }
    const Vector2 to = stickFinger_.anchor + offset;
    if (to != stickFinger_.at) Move(kStickFinger, stickFinger_, to);
}

void AutoplayBot::Press(int id, Finger& f, Vector2 at) {
    Input::QueueTouchDown(id, at);
    f.down = true;
    f.at = f.anchor = at;
}

void AutoplayBot::Move(int id, Finger& f, Vector2 to) {
    if (!f.down) return;
    Input::QueueTouchMove(id, to);
    f.at = to;
}

void AutoplayBot::Lift(int id, Finger& f) {
    if (!f.down) return;
    Input::QueueTouchUp(id, f.at);
    f.down = false;
}

void AutoplayBot::Key(int key) {
    Input::QueueKey(static_cast<engine::KeyCode>(key), true);
    keysDown_.push_back(key);
}

void AutoplayBot::ReleaseEverything() {
    // The fire finger first: the others keep their places in the touch list meanwhile.
    Lift(kFireFinger, fireFinger_);
    Lift(kLookFinger, lookFinger_);
    Lift(kStickFinger, stickFinger_);
}

// ---- pickups ---------------------------------------------------------------------------------------

// The nearest pickup in sight worth walking to: ammunition and cash always, a health kit when hurt.
GameObject* AutoplayBot::ChoosePickup(const Vector3& eye) {
    const bool hurt = health_ < opt_.pickupHealthBelow * playerHealth_->maxHealth;
    GameObject* best = nullptr;
    float bestDistance = opt_.pickupRange;
    for (GameObject* root : engine_.RootsInSearchOrder()) {
        if (root->markedForDestroy() || !root->activeInHierarchy()) continue;
        const Item* item = root->GetComponent<Item>();
        if (!item || !(item->ammoBox || item->cash || (item->healthKit && hurt))) continue;
        if (std::any_of(pickupsOutOfReach_.begin(), pickupsOutOfReach_.end(),
                        [&](const engine::Ref<GameObject>& r) { return r.get() == root; }))
            continue;
        const Vector3 d = root->transform().position() - eye;
        const float distance = glm::length(d);
        if (distance >= bestDistance) continue;
        engine::RaycastHit hit;
        if (distance > 0.5f && SolidHit(eye, d / distance, distance - 0.3f, kLevelMask, hit)) continue;
        best = root;
        bestDistance = distance;
    }
    return best;
}

bool AutoplayBot::SeekPickup(const Zombie* nearest, Vector3& want) {
    // The one walked to is gone with the bot at it: taken.
    if (!pickup_ && pickupDistance_ < 2.f) ++pickupsTaken_;
    if (!pickup_) pickupDistance_ = 1e9f;
    if (nearest && nearest->distance < opt_.pickupSafeDistance) return false;

    if (!pickup_ || levelTime_ >= nextPickupLook_) {
        GameObject* chosen = ChoosePickup(camera_->transform().position());
        if (chosen != pickup_.get()) {
            pickup_ = chosen;
            pickupDistance_ = 1e9f;
            pickupCloser_ = levelTime_;
        }
        nextPickupLook_ = levelTime_ + 0.5;
    }
    GameObject* p = pickup_.get();
    if (!p) return false;
    const Vector3 pos = player_->transform().position();
    const Vector3 goal = p->transform().position();
    const float distance = glm::length(Vector3(goal.x - pos.x, 0, goal.z - pos.z));
    if (distance < pickupDistance_ - 0.2f) {
        pickupDistance_ = distance;
        pickupCloser_ = levelTime_;
    } else if (levelTime_ - pickupCloser_ > 4.0) {
        // No nearer for a while (on a roof, behind a fence): leave it be for the rest of the game.
        pickupsOutOfReach_.push_back(pickup_);
        pickup_ = nullptr;
        pickupDistance_ = 1e9f;
        return false;
    }
    want = Flat(goal - pos);
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(pos, goal, engine::NavMesh::AllAreas, path))
        for (const Vector3& c : path.corners)
            if (glm::length(Vector3(c.x - pos.x, 0, c.z - pos.z)) > 0.6f) {
                want = Flat(c - pos);
                break;
            }
    return glm::length(want) > 0;
}

}  // namespace game
