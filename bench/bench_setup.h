#pragma once
// What every benchmark program needs once before its first run: a quiet log and every engine and
// game class registered.
#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/modules.h"
#include "game/register_game.h"

namespace bench {

// True on the first call only, so a program can add its own registrations after it.
inline bool SetupGame() {
    static bool done = false;
    if (done) return false;
    done = true;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngine(registry);
    game::RegisterGame(registry);
    return true;
}

}  // namespace bench
