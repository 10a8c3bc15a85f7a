#pragma once
// AutoplayBot: plays an arena game the way a player does, with fingers and keys only.
//
// It starts in the first scene and goes through the menu with taps at the centres of the buttons'
// laid-out rectangles: for an arena ARENA on the main menu, then that arena's card; for a mission
// CAMPAIGN, the campaign's card on the campaign map, then the mission's button in its list. It
// waits through the loading screen, and then plays the level until the result panel shows. Every frame it looks at the scene (living zombies tagged "Enemy", walls by ray casts from
// the camera, the player's health and ammunition, the arena's wave) and queues the input of the
// next frame:
//   finger 0  the stick: held at its base, pushed to walk away from zombies that come close (with
//             the machete in hand, toward the nearest), round walls found by ray casts, and along
//             the walkable ground toward the nearest zombie when none has been in sight for a while
//   finger 1  the look area: dragged to turn toward the nearest visible zombie (a proportional
//             step of the aim error each frame, through the look sensitivities)
//   finger 2  the fire button: held while the sights are on a living zombie within the weapon's
//             full-damage range, dragged to aim (the fire sensitivities apply then)
//   keys      R reload when the clip runs low and nobody is close, E medkit at low health,
//             Q switch when the weapon in hand is empty, F to the machete when a lone zombie is
//             close and the firearms run low (and back when they are needed), G a grenade at a
//             group (3+ zombies within 6 m of a point 8-16 m away), thrown after turning to the
//             point and tilting the view for its distance
// With the machete in hand the bot keeps the nearest zombie in the swing's band: it closes in from
// beyond the blade's reach and steps back to swing room from closer than its near edge.
// With no zombie within 8 m it walks to the nearest pickup in sight (ammunition, cash, and health
// kits when hurt).
// The look area and the fire button read a touch by its place in the list of current touches, so
// the fingers go down in id order and the look finger is only lifted while the fire finger is up.
//
// Not a game component: the caller owns it and calls BeforeFrame() before every Engine::Frame.
// The bot itself draws no random numbers, and each loading-screen frame waits for the loader's
// thread, so a fixed engine seed gives a repeatable game. It gives up, with the reason in
// failure(), when the level does not come, when the game-time limit passes, or when nothing
// happens (no kill, no blow, no new wave) for stallSeconds.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/autoplay/ad_closer.h"

namespace engine {
class Engine;
class GameObject;
class Joystick;
class Transform;
}  // namespace engine

namespace game {

class CameraMovement;
class Enemy;
class PlayerHealth;
class WeaponController;

struct AutoplayOptions {
    int arena = 1;                   // 1..3
    int mission = 0;                 // 1..60 plays that mission (it must be unlocked); 0 plays `arena`
    std::string record;              // the player record to start with: "", "new" or "veteran"
    bool fromMenu = true;            // false: the level is loaded already; play it at once
    std::string level;               // the scene to play; empty: the arena's or the mission's level
    double loadTimeoutSeconds = 90;  // real seconds from the first frame to the level
    double gameTimeLimit = 0;        // game seconds in the level before giving up; 0: none
    double stallSeconds = 120;       // give up after this long without a kill, a blow or a new wave; 0: never
    std::function<void(const std::string&)> report;  // each wave and result line; may be empty
    std::function<void(const std::string&)> trace;   // a state line every second of play; may be empty

    // Behaviour, in metres and seconds.
    float keepAway = 5.0f;         // walk away from zombies closer than this
    float wallClearance = 1.0f;    // free space a step needs ahead
    float lookGain = 0.5f;         // share of the aim error corrected per frame, 0..1
    float maxDragPixels = 70;      // per frame
    float healBelow = 0.45f;       // of the maximum health
    float reloadBelow = 0.34f;     // of the clip
    float reloadSafeDistance = 7;  // nobody this close for a manual reload
    float meleeReach = 1.4f;       // the swing meets a body up to this far from the eyes
    float meleeNear = 0.9f;        // closer than this the bot steps back to swing room
    float meleeLoneRadius = 8;     // the machete only against a zombie with nobody else this near
    float meleeCloseDistance = 4;  // and that close
    float meleeLowAmmo = 0.2f;     // share of the firearms' full load below which ammunition is low
    float grenadeGroupRadius = 6;  // a group: this many metres round its point
    int grenadeGroupSize = 3;
    float grenadeMinDistance = 8, grenadeMaxDistance = 16;  // of the group's point
    float grenadeMinSpacing = 4;                            // seconds between two throws
    std::string aimAt = "Hips/Spine/Head";  // the bone aimed at ("Hips/Spine" for the chest); without it, 1.1 m up
    float fireRangeShare = 0.5f;            // of the weapon's range: beyond it a shot does half damage
    // A zombie's hit zones are switched on only inside the player's aim volume (24 m ahead) or
    // within 10 m, so a shot from farther away passes through it: no firing beyond this.
    float shotReach = 22.f;
    // Pickups (ammunition boxes, cash, health kits): walked to when in sight, within pickupRange,
    // while no zombie is within pickupSafeDistance; health kits only below pickupHealthBelow of the
    // maximum health, so that a full bar does not waste one.
    float pickupSafeDistance = 8;
    float pickupRange = 30;
    float pickupHealthBelow = 0.8f;
};

class AutoplayBot {
public:
    enum class Phase { Menu, Loading, Playing, Ended, Failed };

    struct WaveRecord {
        int wave = 0;
        double time = 0;  // game seconds since the level started
        int kills = 0;
        float health = 0;
    };

    explicit AutoplayBot(engine::Engine& engine, AutoplayOptions options = {});
    // Lifts its fingers and keys: the next frame sees them go up.
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Looks at the world as the last frame left it and queues the next frame's input.
    void BeforeFrame();

    Phase phase() const { return phase_; }
    bool finished() const { return phase_ == Phase::Ended || phase_ == Phase::Failed; }
    const std::string& failure() const { return failure_; }
    bool timeLimitReached() const { return timeLimitReached_; }

    // What happened in the level.
    double levelTime() const { return levelTime_; }
    int wave() const { return wave_; }
    const std::vector<WaveRecord>& waves() const { return waves_; }
    int kills() const { return kills_; }
    int cartridgesFired() const { return cartridgesFired_; }
    int framesFiring() const { return framesFiring_; }
    int firePresses() const { return firePresses_; }
    float damageTaken() const { return damageTaken_; }
    float health() const { return health_; }
    int livingZombies() const { return living_; }
    int reloadsPressed() const { return reloads_; }
    int medkitsPressed() const { return medkits_; }
    int switchesPressed() const { return switches_; }
    int grenadesThrown() const { return grenades_; }
    int meleeSwitchesPressed() const { return meleeSwitches_; }
    int pickupsTaken() const { return pickupsTaken_; }  // pickups gone while the bot was at them
    // The result panel's headline, kills line and cash line, once it shows.
    const std::vector<std::string>& resultTexts() const { return resultTexts_; }
    // The level tutorial's steps in the order the bot saw them (mission 1), from the first.
    const std::vector<int>& tutorialSteps() const { return tutorialSteps_; }
    // Full-screen ads it closed (ads are off in a bot's game unless asked for).
    int adsClosed() const { return adCloser_.adsClosed(); }

private:
    struct Zombie {
        engine::GameObject* root = nullptr;
        engine::Vector3 aim{0, 0, 0};  // the bone aimed at
        float distance = 0;            // from the camera
        bool visible = false;
    };
    struct Finger {
        bool down = false;
        engine::Vector2 at{0, 0};
        engine::Vector2 anchor{0, 0};  // where it went down
    };

    void StepMenu();
    // The buttons the menu taps take, in order, by object path.
    std::vector<std::string> MenuRoute() const;
    // Missions (autoplay_mission.cpp): whether the record has the mission locked, and where to
    // walk when no zombie is to be fought where the bot stands.
    bool MissionLocked();
    void FindMissionArea();
    bool MissionWalkGoal(const Zombie* nearest, engine::Vector3& goal);
    // A heading that has not moved the body for a while (a corner it scrapes) is replaced by a
    // short step back and aside.
    engine::Vector3 Unstuck(const engine::Vector3& want, bool& onPath);
    // False for a while once the body has gone back and forth without getting anywhere (a pickup
    // in sight beyond an obstacle pulling one way, the mission's next place the other).
    bool MissionPickupsAllowed();
    // The level tutorial (autoplay_tutorial.cpp): while a hint asks for something, the bot does
    // that (walks to the marker, looks round, shoots the marked zombie, reloads, switches, throws
    // at the group, heals); true when it has queued this frame's input for play.
    bool FollowTutorial(const Zombie* nearest, const Zombie* target);
    // The stick pushed toward a heading in the world (zero: let go to its base).
    void StickTo(const engine::Vector3& want);
    void StepLoading();
    void StepPlaying();
    bool FindPlayer();
    void Observe();
    void Look(const Zombie* target, bool firing);
    void Fire(const Zombie* target);
    void Keys(const Zombie* nearest);
    void Walk(const Zombie* nearest);
    // A group worth a grenade: the point to throw at, or false.
    bool PlanGrenade(engine::Vector3& point) const;
    // Turns to the planned point with the view tilted for its distance and throws once aimed;
    // true while the throw needs the view (no shooting meanwhile).
    bool Grenade(const engine::Vector3& point);
    // Turns toward `point` with the view tilted for its distance; true once on aim.
    bool AimThrow(const engine::Vector3& point);
    // F to the machete against a lone zombie close by when the firearms run low, and back.
    void MeleeChoice(const Zombie* nearest);
    // The firearms' rounds (clips and reserves) and their full load.
    void FirearmRounds(int& rounds, int& full) const;
    // The heading to the pickup worth taking; false when there is none or a
    // zombie is too close.
    bool SeekPickup(const Zombie* nearest, engine::Vector3& want);
    engine::GameObject* ChoosePickup(const engine::Vector3& eye);
    bool CrosshairOnZombie(float range) const;
    // Where a shot would go: the shot direction under the recoil (the camera without one).
    const engine::Transform& ShotTransform() const;
    bool ClearAhead(const engine::Vector3& dir, float clearance) const;
    void Press(int id, Finger& f, engine::Vector2 at);
    void Move(int id, Finger& f, engine::Vector2 to);
    void Lift(int id, Finger& f);
    void Key(int key);
    void ReleaseEverything();
    void Fail(const std::string& why);
    void Trace(const Zombie* nearest, const Zombie* target);
    void Say(const std::string& line);
    engine::Vector2 CentreOf(engine::GameObject* widget) const;
    double RealSeconds() const;

    engine::Engine& engine_;
    AutoplayOptions opt_;
    Phase phase_ = Phase::Menu;
    std::string failure_;
    bool timeLimitReached_ = false;

    // Menu and loading.
    int menuFrames_ = 0;      // frames in the main menu waiting for the next button
    size_t menuStep_ = 0;     // index into MenuRoute() of the next tap
    int menuLeftFrames_ = 0;  // frames after the last tap while the menu is still up
    bool tapping_ = false;
    engine::Vector2 tapAt_{0, 0};
    double startReal_ = -1;

    // The player, found once the level is up.
    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::GameObject> camera_;
    engine::Ref<engine::GameObject> stickObject_;
    engine::Ref<engine::GameObject> lookArea_;
    engine::Ref<engine::GameObject> fireButton_;
    engine::Ref<engine::Joystick> stick_;
    engine::Ref<WeaponController> wc_;
    engine::Ref<PlayerHealth> playerHealth_;
    engine::Ref<CameraMovement> yawControl_;
    engine::Ref<CameraMovement> pitchControl_;
    double levelStart_ = 0;

    // Perception of the last frame.
    std::vector<Zombie> zombies_;
    double levelTime_ = 0;
    int wave_ = 0;
    std::vector<WaveRecord> waves_;
    int kills_ = 0;
    float health_ = 0;
    int living_ = 0;
    double lastSeen_ = 0;  // level time a zombie was last visible
    double nextTrace_ = 0;
    double lastProgress_ = 0;                 // level time of the last kill, blow taken or new wave
    engine::Ref<engine::GameObject> target_;  // kept while in sight unless another is much closer

    // The mission's area: the places of its content (placed zombies, trigger spawners, pickups) not
    // yet walked to, and its trigger spawners.
    bool missionAreaFound_ = false;
    std::vector<engine::Vector3> unexplored_;
    std::vector<engine::Ref<engine::GameObject>> missionSpawners_;
    engine::Vector3 progressAt_{0, 0, 0};  // where the body was when it last made headway
    double progressTime_ = 0;
    double detourUntil_ = -1;
    engine::Vector3 detour_{0, 0, 0};
    float detourSide_ = 1;
    engine::Vector3 stuckAt_{0, 0, 0};
    int detours_ = 0;
    engine::Vector3 roamFrom_{0, 0, 0};  // where the last stretch of walking began
    double roamSince_ = -1;
    double pickupsAfter_ = 0;  // level time from which pickups may be sought again

    // Fingers and keys.
    Finger stickFinger_, lookFinger_, fireFinger_;
    std::vector<int> keysDown_;
    int fireHold_ = 0;  // frames left to keep firing after the crosshair left the target
    double nextReload_ = 0, nextHeal_ = 0, nextSwitch_ = 0, nextGrenade_ = 0, nextMeleeSwitch_ = 0;
    double aimingSince_ = -1;  // level time the bot began turning to a grenade's point
    bool throwing_ = false;    // its throw is under way
    engine::Vector3 throwPoint_{0, 0, 0};
    float strafeSide_ = 1;
    double nextStrafeFlip_ = 0;

    // Counters.
    int cartridgesFired_ = 0;
    int framesFiring_ = 0;
    int firePresses_ = 0;
    float damageTaken_ = 0;
    int reloads_ = 0, medkits_ = 0, switches_ = 0, grenades_ = 0, meleeSwitches_ = 0;
    int lastClip_ = -1;
    // The pickup walked to, and how far it was last frame.
    engine::Ref<engine::GameObject> pickup_;
    float pickupDistance_ = 1e9f;  // metres, along the ground
    double nextPickupLook_ = 0;
    double pickupCloser_ = 0;  // level time the bot last came closer to it
    std::vector<engine::Ref<engine::GameObject>> pickupsOutOfReach_;
    int pickupsTaken_ = 0;
    int lastWeapon_ = -1;
    float lastHealth_ = -1;
    std::vector<std::string> resultTexts_;
    AdCloser adCloser_;
    // The level tutorial.
    std::vector<int> tutorialSteps_;
    double tutorialAimSince_ = -1;  // level time the bot began turning to the tutorial's group
    double nextTutorialKey_ = 0;
};

}  // namespace game
