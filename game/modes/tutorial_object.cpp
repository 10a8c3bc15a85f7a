/*
 * Runs tutEvent once, on one of two events chosen by objectNum, with activated as the guard they
 * share.
 */
#include "game/modes/tutorial_object.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

namespace game {

void TutorialObject::Describe(engine::Schema<TutorialObject>& s) {
    s.Field("objectNum", &TutorialObject::objectNum)
        .Range(kPlayerEnters, kZombieDies)
        .Field("activated", &TutorialObject::activated)
        .Field("tutEvent", &TutorialObject::tutEvent);
}

void TutorialObject::Fire() {
    activated = true;  // first, so a call that comes back here cannot fire it twice
    engine::Invoke(tutEvent);
}

void TutorialObject::CheckZombie() {
    // Reached from both Update and OnDestroy; whichever sees the death first sets activated and
    // the other does nothing.
    if (objectNum != kZombieDies || activated) return;
    const Enemy* e = GetComponent<Enemy>();
    // A zombie removed with health left, as when its scene goes away, does not fire.
    if (e && e->curHealth <= 0) Fire();
}

void TutorialObject::Update() { CheckZombie(); }

void TutorialObject::OnDestroy() { CheckZombie(); }

void TutorialObject::OnTriggerEnter(engine::Collider& other) {
    if (objectNum != kPlayerEnters || activated || !other.gameObject().CompareTag("Player")) return;
    Fire();
}

}  // namespace game
