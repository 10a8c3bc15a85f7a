/*
 * Times the lamp and the ticks by its own clock, age_, which Update compares with the next tick
 * and the lamp's switch-off time. From Grenade it reads only the fuse length and whether it has
 * exploded.
 */
#include "game/weapons/grenade_fuse.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "game/weapons/grenade.h"

namespace game {

void GrenadeFuse::Describe(engine::Schema<GrenadeFuse>& s) {
    s.Field("lamp", &GrenadeFuse::lamp)
        .Field("tickSound", &GrenadeFuse::tickSound)
        .Field("firstInterval", &GrenadeFuse::firstInterval)
        .Range(0.01, 60)
        .Field("lastInterval", &GrenadeFuse::lastInterval)
        .Range(0.01, 60)
        .Field("flash", &GrenadeFuse::flash)
        .Range(0, 60);
}

void GrenadeFuse::Start() {
    grenade_ = GetComponent<Grenade>();
    source_ = GetComponent<engine::AudioSource>();
    if (engine::GameObject* l = lamp.get()) l->SetActive(false);
}

void GrenadeFuse::Update() {
    const Grenade* g = grenade_.get();
    if (g && g->exploded()) return;
    age_ += engine::Time::deltaTime;
    if (engine::GameObject* l = lamp.get(); l && l->activeSelf() && age_ >= lampOff_) l->SetActive(false);
    // nextTick_ starts at 0, so the first tick comes in the first Update.
    if (age_ < nextTick_) return;
    ++ticks_;
    if (engine::GameObject* l = lamp.get()) l->SetActive(true);
    lampOff_ = age_ + flash;
    if (engine::AudioSource* a = source_.get(); a && tickSound) a->PlayOneShot(tickSound);
    // The floor of 0.01 keeps a fuse of 0 from dividing by zero below.
    const float fuse = g ? std::max(g->explodeTimer, 0.01f) : 3.f;
    const float share = std::clamp(age_ / fuse, 0.f, 1.f);
    // The gap changes evenly with the burnt share: with intervals 0.5 and 0.1 and a 3 second fuse,
    // a tick at 1.5 sets the next at 1.8.
    nextTick_ = age_ + firstInterval + (lastInterval - firstInterval) * share;
}

}  // namespace game
