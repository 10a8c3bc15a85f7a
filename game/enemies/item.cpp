#include "game/enemies/item.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/player/player_health.h"
#include "game/state/pickup_item_text.h"
#include "game/state/player_stats.h"
#include "game/state/save_data.h"
#include "game/weapons/weapon_controller.h"
#include "game/weapons/weapon_stats.h"

namespace game {

void Item::Describe(engine::Schema<Item>& s) {
    s.Field("healthKit", &Item::healthKit)
        .Field("ammoBox", &Item::ammoBox)
        .Field("cash", &Item::cash)
        .Field("cashIncreaseLow", &Item::cashIncreaseLow)
        .Range(0, 1e9)
        .Field("cashIncreaseHigh", &Item::cashIncreaseHigh)
        .Range(0, 1e9);
}

void Item::Start() { GameController = engine::FindWithTag("GameController"); }

void Item::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& player = other.gameObject();
    if (!player.CompareTag("Player")) return;
    // Taken already this frame (by another collider of the player): it goes at the end of the
    // frame and gives nothing twice.
    if (gameObject().markedForDestroy()) return;
    if (healthKit) Heal(player);
    if (ammoBox) RefillAmmo(player);
    if (cash) PayCash();
    if (healthKit || ammoBox || cash) engine::Destroy(&gameObject());
}

void Item::Heal(engine::GameObject& player) {
    // PlayerHealth holds it at its maximum in its own step.
    if (PlayerHealth* h = player.GetComponent<PlayerHealth>()) h->curHealth += kHealAmount;
}

void Item::RefillAmmo(engine::GameObject& player) {
    WeaponController* wc = player.GetComponent<WeaponController>();
    if (!wc) return;
    // Into the reserve, not the clip: the player still reloads. The weapon in hand hands its new
    // reserve to the controller in its next push.
    for (const engine::Ref<engine::GameObject>* slot : {&wc->weapon1, &wc->weapon2}) {
        engine::GameObject* w = slot->get();
        if (!w) continue;
        if (WeaponStats* s = w->GetComponent<WeaponStats>()) s->curAmmo += s->maxClipAmmo;
    }
}

void Item::PayCash() {
    const int amount = engine::Random::Range(cashIncreaseLow, cashIncreaseHigh);
    // A drop that falls onto the player is touched in the physics step before its Start.
    if (!GameController) GameController = engine::FindWithTag("GameController");
    if (engine::GameObject* gc = GameController.get()) {
        SaveData* save = gc->GetComponent<SaveData>();
        PlayerStats* stats = gc->GetComponent<PlayerStats>();
        if (save) save->cash += amount;
        if (stats) stats->cash += amount;
        // Saved before the notice shows: the money is the player's even if the game stops now.
        if (save) save->Save();
    }
    if (engine::GameObject* canvas = engine::FindWithTag("Canvas"))
        if (PickupItemText* notice = canvas->GetComponent<PickupItemText>()) notice->EnableText(amount);
}

}  // namespace game
