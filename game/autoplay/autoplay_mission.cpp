// The bot in a mission: whether the record lets it start the mission, and where it walks when there
// is nobody to shoot where it stands. Placed zombies stand about until they notice the player and
// trigger spawners fire only when the player walks in, so the bot goes looking: to the nearest
// living zombie it cannot fight from where it stands, else to the nearest place of the mission's
// content it has not been to yet (placed zombies' posts, trigger spawners, pickups).
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/bot_geometry.h"
#include "game/modes/enemy_spawner.h"
#include "game/modes/mission_controller.h"
#include "game/state/menu_buttons.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"

namespace game {
namespace {

constexpr float kVisitedWithin = 3.0f;  // metres: a place this close has been explored
constexpr float kHeadway = 0.5f;        // metres the body must make ...
constexpr double kStuckAfter = 1.5;     // ... within these seconds of walking
constexpr double kDetourSeconds = 0.8;
constexpr double kRoamSeconds = 5;    // a stretch of walking this long ...
constexpr float kRoamHeadway = 2.0f;  // ... that ends nearer than this to its start is going nowhere
constexpr double kPickupPause = 15;   // seconds without pickups then

}  // namespace

bool AutoplayBot::MissionLocked() {
    engine::GameObject* gc = engine_.FindWithTag("GameController");
    auto* save = gc ? gc->GetComponent<SaveData>() : nullptr;
    return save && opt_.mission >= 1 && opt_.mission <= kMissionCount &&
           !save->unlockedLevel[static_cast<size_t>(opt_.mission - 1)];
}

void AutoplayBot::FindMissionArea() {
    missionAreaFound_ = true;
    engine::GameObject* mcObject = engine_.FindWithTag("MissionController");
    auto* mc = mcObject ? mcObject->GetComponent<MissionController>() : nullptr;
    if (!mc) return;
    const int i = mc->missionNumber - mc->decreaseNum - 1;
    if (i < 0 || i >= static_cast<int>(mc->mission.size()) || !mc->mission[static_cast<size_t>(i)]) return;
    engine::GameObject* content = mc->mission[static_cast<size_t>(i)].get();
    for (engine::Transform* child : content->transform().children()) {
        engine::GameObject& o = child->gameObject();
        unexplored_.push_back(o.transform().position());
        if (o.GetComponent<EnemySpawner>()) missionSpawners_.emplace_back(&o);
    }
}

bool AutoplayBot::MissionWalkGoal(const Zombie* nearest, engine::Vector3& goal) {
    if (!missionAreaFound_) FindMissionArea();
    const engine::Vector3 pos = player_->transform().position();
    std::erase_if(unexplored_, [&](const engine::Vector3& p) {
        return glm::length(engine::Vector3(p.x - pos.x, 0, p.z - pos.z)) < kVisitedWithin;
    });
    if (nearest) {
        // Stand and shoot at what is in sight and in range; walk up to the rest.
        const float range = wc_->activeWeapon == 3
                                ? opt_.meleeReach
                                : std::min(opt_.shotReach,
                                           std::max(5.f, opt_.fireRangeShare * static_cast<float>(wc_->weaponRange)));
        for (const Zombie& z : zombies_)
            if (z.visible && z.distance <= range * 0.9f) return false;
        if (levelTime_ - lastSeen_ > 1.0 || nearest->distance > range * 0.9f) {
            goal = nearest->root->transform().position();
            return true;
        }
        return false;
    }
    // Nobody alive: the trigger spawners not yet fired first (that is where the rest of the quota
    // waits), then whatever of the area is still unexplored.
    float best = 1e9f;
    bool found = false;
    for (const auto& ref : missionSpawners_) {
        engine::GameObject* o = ref.get();
        auto* s = o ? o->GetComponent<EnemySpawner>() : nullptr;
        if (!s || s->activated) continue;
        const float d = glm::length(o->transform().position() - pos);
        if (d < best) best = d, goal = o->transform().position(), found = true;
    }
    if (found) return true;
    for (const engine::Vector3& p : unexplored_) {
        const float d = glm::length(p - pos);
        if (d < best) best = d, goal = p, found = true;
    }
    return found;
}

engine::Vector3 AutoplayBot::Unstuck(const engine::Vector3& want, bool& onPath) {
    const engine::Vector3 pos = player_->transform().position();
    if (levelTime_ < detourUntil_) {
        onPath = false;
        return detour_;
    }
    if (glm::length(engine::Vector3(pos.x - progressAt_.x, 0, pos.z - progressAt_.z)) > kHeadway) {
        progressAt_ = pos;
        progressTime_ = levelTime_;
    } else if (levelTime_ - progressTime_ > kStuckAfter && glm::length(want) > 0) {
        // Back off and to one side, the other side next time; stuck again at the same spot, for
        // longer each time, so that the path is planned afresh from somewhere else.
        const bool sameSpot = glm::length(engine::Vector3(pos.x - stuckAt_.x, 0, pos.z - stuckAt_.z)) < 3.f;
        detours_ = sameSpot ? detours_ + 1 : 1;
        stuckAt_ = pos;
        detourSide_ = -detourSide_;
        detour_ = bot::RotateY(want, (detours_ % 4 < 2 ? 135.f : 90.f) * detourSide_);
        detourUntil_ = levelTime_ + kDetourSeconds * std::min(detours_, 5);
        progressTime_ = levelTime_;
        onPath = false;
        return detour_;
    }
    return want;
}

bool AutoplayBot::MissionPickupsAllowed() {
    const engine::Vector3 pos = player_->transform().position();
    if (roamSince_ < 0 || !zombies_.empty()) {
        roamFrom_ = pos;
        roamSince_ = levelTime_;
    } else if (levelTime_ - roamSince_ >= kRoamSeconds) {
        if (glm::length(engine::Vector3(pos.x - roamFrom_.x, 0, pos.z - roamFrom_.z)) < kRoamHeadway)
            pickupsAfter_ = levelTime_ + kPickupPause;
        roamFrom_ = pos;
        roamSince_ = levelTime_;
    }
    return levelTime_ >= pickupsAfter_;
}

}  // namespace game
