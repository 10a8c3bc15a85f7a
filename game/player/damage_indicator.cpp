/*
 * Watches the player's health for a drop, guesses the attacker from the nearest zombie and keeps
 * its position in state_, whose entry i drives image i of arcs. The position is fixed at the blow,
 * so an arc turns with the view and the player's own movement, not with the zombie's later steps.
 * Every frame ages the entries first, then stores a new blow, then redraws the arcs, so a fresh
 * blow is drawn at age 0.
 */
#include "game/player/damage_indicator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/enemies/enemy.h"
#include "game/player/camera_kick.h"
#include "game/player/player_health.h"

namespace game {

void DamageIndicator::Describe(engine::Schema<DamageIndicator>& s) {
    s.Field("playerHealth", &DamageIndicator::playerHealth)
        .Field("view", &DamageIndicator::view)
        .Field("arcs", &DamageIndicator::arcs)
        .Field("cameraKick", &DamageIndicator::cameraKick)
        .Field("fadeTime", &DamageIndicator::fadeTime,
               [](const float& v, engine::ReadContext& c) {
                   if (!(v > 0)) c.Error("fadeTime must be above 0");
               })
        .Field("arcSpan", &DamageIndicator::arcSpan,
               [](const float& v, engine::ReadContext& c) {
                   if (!(v >= 1 && v <= 360)) c.Error("arcSpan must be 1 to 360 degrees");
               })
        .Field("arcAlpha", &DamageIndicator::arcAlpha)
        .Field("searchRadius", &DamageIndicator::searchRadius)
        .Field("kickDamage", &DamageIndicator::kickDamage);
}

void DamageIndicator::Start() {
    // A default Arc has an age of 1e9, far past fadeTime, so it counts as free and stays dark.
    state_.assign(arcs.size(), Arc{});
    for (auto& a : arcs)
        if (engine::Image* img = a.get()) img->gameObject().SetActive(false);
    // -1 stands for no reading yet: the first Update then only records the health and sees no
    // loss.
    lastHealth_ = playerHealth ? playerHealth->curHealth : -1;
}

float DamageIndicator::BearingOf(const engine::Transform& view, engine::Vector3 target) {
    const engine::Vector3 f = view.forward();
    const engine::Vector3 to = target - view.position();
    // Right of the heading on the ground, in the left-handed frame: (f.z, 0, -f.x).
    const float ahead = f.x * to.x + f.z * to.z;
    // Looking along +z, a target one metre towards +x gives ahead 0 and right 1, so 90 degrees;
    // one towards -x gives -90, which becomes 270.
    const float right = f.z * to.x - f.x * to.z;
    // A target straight above or below, or a view looking straight up or down, has no direction on
    // the ground; ahead is returned instead of rounding noise.
    if (std::abs(ahead) < 1e-6f && std::abs(right) < 1e-6f) return 0;
    float deg = std::atan2(right, ahead) * 180.f / 3.14159265f;
    if (deg < 0) deg += 360;
    return deg;
}

// One pass keeps two winners, comparing squared distances to avoid roots. A living zombie 15 m off
// beats a body at 2 m. When nothing is in range, out is left untouched.
bool DamageIndicator::FindAttacker(engine::Vector3 player, float radius, engine::Vector3& out) {
    float bestLiving = radius * radius, bestAny = radius * radius;
    bool living = false, any = false;
    engine::Vector3 livingAt{}, anyAt{};
    for (engine::GameObject* z : engine::FindObjectsWithTag("Enemy")) {
        const engine::Vector3 p = z->transform().position();
        const engine::Vector3 d = p - player;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        const Enemy* e = z->GetComponent<Enemy>();
        if (e && e->curHealth > 0 && d2 <= bestLiving) {
            bestLiving = d2;
            livingAt = p;
            living = true;
        }
        if (d2 <= bestAny) {
            bestAny = d2;
            anyAt = p;
            any = true;
        }
    }
    if (living) out = livingAt;
    else if (any) out = anyAt;
    return living || any;
}

void DamageIndicator::Place(engine::Image& image, const Arc& arc, const engine::Transform& viewTransform) const {
    // Share of the fade time left: 1 for a fresh blow, 0 or less once it is over.
    const float left = 1 - arc.age / fadeTime;
    image.gameObject().SetActive(left > 0);
    if (left <= 0) return;
    image.fillMethod = engine::FillMethod::Radial360;
    image.fillAmount = arcSpan / 360.f;
    // The fill starts half a span before the bearing to be centred on it: bearing 90 with a span
    // of 60 gives 60.
    image.fillOrigin = BearingOf(viewTransform, arc.from) - arcSpan * 0.5f;
    // Full for the first fifth of the time, then fading: a blow is seen even in a busy moment.
    image.color.a = arcAlpha * std::min(1.f, left * 1.25f);
}

void DamageIndicator::Update() {
    PlayerHealth* ph = playerHealth.get();
    engine::GameObject* cam = view.get();
    if (!ph || !cam) return;
    // The last loop indexes state_ by the size of arcs, so the two must match; a change in the
    // count drops the arcs still fading.
    if (state_.size() != arcs.size()) state_.assign(arcs.size(), Arc{});
    const float dt = engine::Time::deltaTime;
    for (Arc& a : state_) a.age += dt;

    const float now = ph->curHealth;
    // Healing makes this negative, and the test below ignores it.
    const float lost = lastHealth_ < 0 ? 0 : lastHealth_ - now;
    lastHealth_ = now;
    engine::Vector3 from;
    const engine::Transform& vt = cam->transform();
    if (lost > 0 && !state_.empty() && FindAttacker(ph->transform().position(), searchRadius, from)) {
        const float bearing = BearingOf(vt, from);
        size_t slot = 0;
        // Looks for a lit arc close to this bearing and stops at the first; failing that, slot
        // ends on the oldest entry, which is an unused one while there are any.
        for (size_t i = 0; i < state_.size(); ++i) {
            if (state_[i].age < fadeTime) {
                float gap = std::abs(BearingOf(vt, state_[i].from) - bearing);
                // Takes the short way round the circle: 350 and 10 differ by 340, which becomes 20
                // and, with a span of 60, falls under the limit of 30.
                gap = std::min(gap, 360 - gap);
                if (gap < arcSpan * 0.5f) {
                    slot = i;
                    break;
                }
            }
            if (state_[i].age > state_[slot].age) slot = i;
        }
        state_[slot] = {from, 0};
        if (lost >= kickDamage)
            if (CameraKick* k = cameraKick.get()) k->Kick(bearing, lost);
    }
    for (size_t i = 0; i < arcs.size(); ++i)
        if (engine::Image* img = arcs[i].get()) Place(*img, state_[i], vt);
}

}  // namespace game
