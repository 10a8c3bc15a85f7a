#include "game/weapons/muzzle_flash_star.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace game {

void MuzzleFlashStar::Describe(engine::Schema<MuzzleFlashStar>& s) {
    s.Field("flash", &MuzzleFlashStar::flash)
        .Field("star", &MuzzleFlashStar::star)
        .Field("shells", &MuzzleFlashStar::shells)
        .Field("minScale", &MuzzleFlashStar::minScale,
               [](const float& v, engine::ReadContext& c) {
                   if (!(v > 0)) c.Error("minScale must be above 0");
               })
        .Field("maxScale", &MuzzleFlashStar::maxScale);
}

float MuzzleFlashStar::NextUnit() {
    // Its own little generator: the look of a flash must not shift the game's random sequence, which
    // a seeded game repeats exactly.
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void MuzzleFlashStar::Start() {
    if (engine::GameObject* s = star.get()) s->SetActive(false);
}

void MuzzleFlashStar::LateUpdate() {
    engine::ParticleSystem* p = flash.get();
    engine::GameObject* s = star.get();
    if (!p || !s) return;
    const bool playing = p->isPlaying();
    // A new shot: the flash starts playing, or restarts while the last one's particles still fly
    // (its youngest particle is younger than last frame's).
    float youngest = 1e9f;
    for (const auto& q : p->particles()) youngest = std::min(youngest, q.age);
    const bool restarted = playing && youngest_ < 1e8f && youngest < youngest_;
    if ((playing && !wasPlaying_) || restarted) {
        ++flashes_;
        const float scale = minScale + (std::max(minScale, maxScale) - minScale) * NextUnit();
        s->transform().SetLocalScale({scale, scale, scale});
        s->transform().SetLocalEulerAngles({0, 0, 60 * NextUnit()});
        if (engine::ParticleSystem* c = shells.get()) c->Emit(1);
    }
    wasPlaying_ = playing;
    youngest_ = youngest;
    s->SetActive(playing);
}

}  // namespace game
