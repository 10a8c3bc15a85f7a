/*
 * Gathers the registration of the game's components and the start of its settings and controls
 * into two entry points, one taking the registry and the other the engine.
 */
#include "game/register_game.h"

#include "engine/data/component_registry.h"
#include "game/ads/register_ads.h"
#include "game/enemies/register_enemies.h"
#include "game/frontend/register_frontend.h"
#include "game/modes/register_modes.h"
#include "game/player/player_controls.h"
#include "game/player/register_player.h"
#include "game/settings/player_settings.h"
#include "game/settings/register_settings.h"
#include "game/state/register_state.h"
#include "game/weapons/register_weapons.h"

namespace game {

void RegisterGame(engine::ComponentRegistry& registry) {
    // Each game folder adds its Register...(registry) call here as it lands.
    RegisterState(registry);
    RegisterWeapons(registry);
    RegisterPlayer(registry);
    RegisterEnemies(registry);
    RegisterModes(registry);
    RegisterAds(registry);
    RegisterSettings(registry);
    RegisterFrontend(registry);
}

// The first call to Current() reads the settings file, so the saved sound, haptics and frame-time
// values are in force before the controls are installed.
void InstallGameSystems(engine::Engine& engine) {
    PlayerSettings::Current().ApplyGlobal();
    PlayerControls::Install(engine);
}

}  // namespace game
