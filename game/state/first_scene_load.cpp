/*
 * Asks for the "MainMenu" scene as soon as the component starts.
 */
#include "game/state/first_scene_load.h"

#include "engine/data/scene_manager.h"

namespace game {

void FirstSceneLoad::Start() { engine::SceneManager::LoadScene("MainMenu"); }

}  // namespace game
