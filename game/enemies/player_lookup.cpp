/*
 * Keeps the player object and its weapon controller in function statics, each stamped with the
 * engine and frame it was looked up for. PlayerWeaponsThisFrame asks PlayerThisFrame first, so its
 * own entry is renewed as soon as the player object differs.
 */
#include "game/enemies/player_lookup.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "game/weapons/weapon_controller.h"

namespace game {

engine::GameObject* PlayerThisFrame() {
    static const engine::Engine* cachedEngine = nullptr;
    static uint64_t cachedFrame = ~uint64_t(0);
    static engine::Ref<engine::GameObject> cached;
    const engine::Engine* e = &engine::Engine::current();
    // A new frame, another engine (tests make many), or a player switched off since: ask again.
    if (e != cachedEngine || cachedFrame != engine::Time::frameCount ||
        (cached.get() && !cached->activeInHierarchy()) || !cached.get()) {
        cachedEngine = e;
        cachedFrame = engine::Time::frameCount;
        // A search that finds nothing is not remembered: the empty reference fails the test above,
        // so each call searches again until there is a player.
        cached = engine::FindWithTag("Player");
    }
    return cached.get();
}

WeaponController* PlayerWeaponsThisFrame() {
    static const engine::Engine* cachedEngine = nullptr;
    static uint64_t cachedFrame = ~uint64_t(0);
    static engine::Ref<engine::GameObject> cachedPlayer;
    static engine::Ref<WeaponController> cached;
    engine::GameObject* player = PlayerThisFrame();
    const engine::Engine* e = &engine::Engine::current();
    if (e != cachedEngine || cachedFrame != engine::Time::frameCount || cachedPlayer.get() != player || !cached.get()) {
        cachedEngine = e;
        cachedFrame = engine::Time::frameCount;
        cachedPlayer = player;
        // With no player the reference is emptied, so no controller of an earlier player is handed
        // out.
        cached = player ? player->GetComponent<WeaponController>() : nullptr;
    }
    return cached.get();
}

}  // namespace game
