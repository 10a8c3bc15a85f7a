#include "game/enemies/player_lookup.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace game {

engine::GameObject* PlayerThisFrame() {
    static const engine::Engine* cachedEngine = nullptr;
    static uint64_t cachedFrame = ~uint64_t(0);
    static engine::Ref<engine::GameObject> cached;
    const engine::Engine* e = &engine::Engine::current();
    // A new frame, another engine (tests make many), or a player switched off since: ask again.
    if (e != cachedEngine || cachedFrame != engine::Time::frameCount || (cached.get() && !cached->activeInHierarchy()) ||
        !cached.get()) {
        cachedEngine = e;
        cachedFrame = engine::Time::frameCount;
        cached = engine::FindWithTag("Player");
    }
    return cached.get();
}

}  // namespace game
