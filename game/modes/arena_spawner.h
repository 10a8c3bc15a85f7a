#pragma once
// ArenaSpawner: the arena's 20 waves, on the object tagged "ArenaSpawner" in every level scene.
// Each wave spawns its bosses and then its ordinary zombies at random spawn points, one every 0.1
// to 0.2 s of game time, and gives each the wave's zombie level. The next wave starts in the frame
// the current wave's kill quota is met (Die counts the kills into curKillCount); after wave 20 the
// wave number is 21 and the game ends through PauseMenu. In a mission game the spawner switches
// itself and its HUD panel off.
//
// Every per-wave table has 20 entries and is indexed by wave - 1.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/object_builder.h"
#include "engine/data/schema.h"
#include "game/modes/boss_list.h"

namespace engine {
class Text;
}

namespace game {

class ArenaSpawner : public engine::Component {
public:
    static constexpr int kWaveCount = 20;

    std::vector<int> totalEnemyCount;  // kill quota of each wave, >= 1
    std::vector<int> zombieLevel;      // zombie level (1-based) of each wave
    std::vector<engine::Ref<engine::GameObject>>
        bossSpawnLocation;            // kept in the scene; bosses use the ordinary points
    std::vector<BossList> bossEnemy;  // boss templates of each wave
    std::vector<engine::Ref<engine::GameObject>> enemySpawnLocation;  // where every zombie appears
    std::vector<engine::TemplateRef> enemy;                           // ordinary kinds, one drawn per spawn
    std::vector<int> enemySpawnCount;                                 // ordinary zombies of each wave
    int wave = 1;                                                     // 1-20 running, 21 all cleared
    engine::Ref<engine::Text> waveText;                               // "Wave <wave>/20", set every frame
    engine::Ref<engine::GameObject> wavePanel;                        // the HUD panel holding waveText
    int curKillCount = 0;                                             // kills toward the current wave
    int totalKillCount = 0;  // kept in the scene; the game's total is PauseMenu's

    static void Describe(engine::Schema<ArenaSpawner>& s);
    void Start() override;
    void Update() override;

    // Spawns the wave running when it is started (each look-up reads `wave` anew).
    engine::Routine SpawnWave();

    // "Wave <w>/20" (20 once all waves are cleared).
    static std::string WaveLabel(int w);

private:
    // Gives a spawned zombie its target and the current wave's level.
    void Prepare(engine::GameObject& zombie);
    engine::GameObject* RandomSpawnPoint();
};

}  // namespace game
