// Shared main of every test binary: registers all component classes once, keeps logs quiet.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/component_registry.h"
#include "engine/modules.h"
#include "game/register_game.h"
#include "support/world.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngine(registry);
    game::RegisterGame(registry);
    test::RegisterTestComponents(registry);
    return RUN_ALL_TESTS();
}
