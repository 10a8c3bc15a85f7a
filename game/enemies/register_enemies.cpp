/*
 * Makes the zombie components known to the registry, sets the physics layers they depend on and
 * adds a check of the animator's state names. One call to RegisterEnemies does all three; the
 * check is handed over as a callback and not called here.
 */
#include "game/enemies/register_enemies.h"

#include "engine/data/component_registry.h"
#include "engine/data/validate.h"
#include "game/enemies/assaign_zombie.h"
#include "game/enemies/base.h"
#include "game/enemies/detection_enemy.h"
#include "game/enemies/die.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_drop.h"
#include "game/enemies/enemy_hear_detection.h"
#include "game/enemies/enemy_layers.h"
#include "game/enemies/enemy_level.h"
#include "game/enemies/enemy_weapon.h"
#include "game/enemies/item.h"
#include "game/enemies/kill_zombies.h"
#include "game/enemies/random_cloth.h"
#include "game/enemies/random_material.h"
#include "game/enemies/vomit.h"
#include "game/enemies/zombie_animation.h"
#include "game/enemies/zombie_sound.h"

namespace game {

void RegisterEnemies(engine::ComponentRegistry& registry) {
    // The string is the type name that scene data uses, as in {"type": "KillZombies"}. Changing
    // one means changing the scenes that carry it.
    registry.Register<Enemy>("Enemy");
    registry.Register<EnemyLevel>("EnemyLevel");
    registry.Register<Die>("Die");
    registry.Register<Base>("Base");
    registry.Register<EnemyWeapon>("EnemyWeapon");
    registry.Register<DetectionEnemy>("DetectionEnemy");
    registry.Register<EnemyHearDetection>("EnemyHearDetection");
    registry.Register<Vomit>("Vomit");
    registry.Register<EnemyDrop>("EnemyDrop");
    registry.Register<Item>("Item");
    registry.Register<ZombieSound>("ZombieSound");
    registry.Register<RandomCloth>("RandomCloth");
    registry.Register<RandomMaterial>("RandomMaterial");
    registry.Register<AssaignZombie>("AssaignZombie");
    registry.Register<KillZombies>("KillZombies");  // viewing scenes only
    // Registration runs once per program before any scene, which is when the layers must be set.
    SetUpEnemyLayers();
    // Covers only what kZombieStateNames lists: a value added to ZombieState needs a row in that
    // table too, or the check does not see it.
    engine::AddContentCheck("zombie animation states", [](std::vector<std::string>& errors) {
        CheckAnimatorNames(kZombieController, kZombieStateParameter, kZombieStateNames, {}, errors);
    });
}

}  // namespace game
