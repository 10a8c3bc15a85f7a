#pragma once
// TutorialGoal: the "do it" half of a tutorial step that teaches a control. A step's calls switch
// its object on (with the hint panel); from then on it watches the player for the thing the hint
// asks for (turning the view, a reload, a weapon switch, a grenade thrown, a medkit used) and runs
// its calls once when the player has done it, typically NextTutorial of the manager.
//
// A hint the player cannot follow must not hold the tutorial up for good: a replay of mission 1
// with no grenade or medkit left, a full clip with nothing to reload, a medkit at full health.
// While the thing cannot be done the goal counts the seconds, and after waitWhenImpossible of them
// it passes as if done (0: it waits for ever).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/action.h"
#include "engine/data/schema.h"

namespace game {

class WeaponController;
class PlayerHealth;

enum class TutorialGoalKind { Look, Reload, SwitchWeapon, ThrowGrenade, Heal };

class TutorialGoal : public engine::Component {
public:
    TutorialGoalKind goal = TutorialGoalKind::Look;
    float lookDegrees = 120;       // Look: how far the view must turn in all, degrees
    float waitWhenImpossible = 6;  // seconds a goal that cannot be done waits before it passes
    bool done = false;             // it has run its calls
    engine::ActionList onDone;     // run once, when the player has done it

    static void Describe(engine::Schema<TutorialGoal>& s);
    void OnEnable() override;
    void Update() override;

    // Whether the player could do it now (with the watched player's state).
    bool Possible() const;
    float turned() const { return turned_; }

private:
    bool Arm();
    bool Met();

    bool armed_ = false;
    engine::Vector3 lastForward_{0, 0, 1};
    float turned_ = 0;
    int startWeapon_ = 0, startGrenades_ = 0, startMedkits_ = 0;
    float impossibleFor_ = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::TutorialGoalKind> {
    static constexpr std::pair<std::string_view, game::TutorialGoalKind> values[] = {
        {"Look", game::TutorialGoalKind::Look},
        {"Reload", game::TutorialGoalKind::Reload},
        {"SwitchWeapon", game::TutorialGoalKind::SwitchWeapon},
        {"ThrowGrenade", game::TutorialGoalKind::ThrowGrenade},
        {"Heal", game::TutorialGoalKind::Heal}};
};
