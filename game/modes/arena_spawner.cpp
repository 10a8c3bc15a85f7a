/*
 * Runs the arena as a wave counter driven by kills. Start decides between arena and mission game;
 * in an arena it starts the SpawnWave routine, and Update compares curKillCount with the wave's
 * quota, advances the wave and starts the routine again. SpawnWave works across many frames and
 * shares `wave` with Update, so it looks its table rows up afresh after each wait. Prepare then
 * fits out each spawned zombie.
 */
#include "game/modes/arena_spawner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_level.h"
#include "game/modes/pause_menu.h"
#include "game/state/menu_buttons.h"

namespace game {
namespace {

constexpr float kSpawnGapMin = 0.1f;  // game seconds between two spawns
constexpr float kSpawnGapMax = 0.2f;

// A quota of 0 would already be met by a kill count of 0, and Update would pass the wave at once.
// One error is reported however many entries are wrong.
void CheckQuotas(const std::vector<int>& quotas, engine::ReadContext& c) {
    for (int q : quotas)
        if (q < 1) {
            c.Error("every wave's kill quota must be at least 1");
            return;
        }
}

}  // namespace

// Length, Range and TemplatesCarry qualify the field named just before them, so keep them together
// when adding fields. The wave may be one past the last, the value that means all cleared.
void ArenaSpawner::Describe(engine::Schema<ArenaSpawner>& s) {
    s.Field("totalEnemyCount", &ArenaSpawner::totalEnemyCount, CheckQuotas)
        .Length(kWaveCount)
        .Field("zombieLevel", &ArenaSpawner::zombieLevel)
        .Length(kWaveCount)
        .Range(1, 20)
        .Field("bossSpawnLocation", &ArenaSpawner::bossSpawnLocation)
        .Field("bossEnemy", &ArenaSpawner::bossEnemy)
        .Length(kWaveCount)
        .Field("enemySpawnLocation", &ArenaSpawner::enemySpawnLocation)
        .Field("enemy", &ArenaSpawner::enemy)
        .TemplatesCarry("Enemy")
        .Field("enemySpawnCount", &ArenaSpawner::enemySpawnCount)
        .Length(kWaveCount)
        .Range(0, 1000)
        .Field("wave", &ArenaSpawner::wave)
        .Range(1, kWaveCount + 1)
        .Field("waveText", &ArenaSpawner::waveText)
        .Field("wavePanel", &ArenaSpawner::wavePanel)
        .Field("curKillCount", &ArenaSpawner::curKillCount)
        .Field("totalKillCount", &ArenaSpawner::totalKillCount)
        .Method("SpawnWave", &ArenaSpawner::SpawnWave);
}

// After the last wave the number is 21 while the end of the game plays out; the HUD keeps showing
// the last wave rather than "Wave 21/20".
std::string ArenaSpawner::WaveLabel(int w) { return "Wave " + std::to_string(std::min(w, kWaveCount)) + "/20"; }

void ArenaSpawner::Start() {
    // Stays 0 when the menu or its component is not found, which is then treated as a mission
    // game.
    int arena = 0;
    if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu"))
        if (auto* mb = menu->GetComponent<MenuButtons>()) arena = mb->loadedArenaNum;
    if (arena != 0) {
        StartRoutine(SpawnWave());
        return;
    }
    // A mission game: the spawner and its HUD panel go.
    gameObject().SetActive(false);
    if (engine::GameObject* panel = wavePanel.get()) panel->SetActive(false);
}

void ArenaSpawner::Update() {
    // Holds in every frame once the last wave is cleared, so GameEndArena is called again each
    // frame while this component keeps updating.
    if (wave > kWaveCount) {
        if (engine::GameObject* canvas = engine::FindWithTag("Canvas"))
            if (auto* pm = canvas->GetComponent<PauseMenu>()) pm->GameEndArena();
    } else if (wave >= 1 && static_cast<size_t>(wave) <= totalEnemyCount.size() &&
               curKillCount >= totalEnemyCount[wave - 1]) {
        // Kills beyond the quota are dropped, not carried over: 11 kills on a quota of 10 still
        // start the next wave at 0.
        curKillCount = 0;
        // Must come before the routine starts, as SpawnWave reads the new number. After wave 20 it
        // becomes 21, for which 20-entry tables have no row, so that routine spawns nothing.
        ++wave;
        StartRoutine(SpawnWave());
    }
    // Set after the wave may have moved on, so the HUD shows the new number in the same frame.
    if (engine::Text* t = waveText.get()) t->text = WaveLabel(wave);
}

engine::GameObject* ArenaSpawner::RandomSpawnPoint() {
    if (enemySpawnLocation.empty()) return nullptr;
    // The upper bound is exclusive: 4 points give an index from 0 to 3. An empty list has no valid
    // index, hence the return above.
    const int i = engine::Random::Range(0, static_cast<int>(enemySpawnLocation.size()));
    return enemySpawnLocation[i].get();
}

engine::Routine ArenaSpawner::SpawnWave() {
    // Tested on each pass of both loops, because Update can change `wave` while the routine waits;
    // an index outside the table ends the loop.
    auto row = [this](const auto& table) -> bool { return wave >= 1 && static_cast<size_t>(wave) <= table.size(); };
    for (size_t i = 0; row(bossEnemy) && i < bossEnemy[wave - 1].bossList.size(); ++i) {
        engine::GameObject* point = RandomSpawnPoint();
        engine::Ref<engine::GameObject> copy;
        if (point)
            copy = engine::Instantiate(bossEnemy[wave - 1].bossList[i], point->transform().position(),
                                       engine::math::Identity());
        // The zombie may be gone after the wait, so it is held as a Ref and asked for again
        // instead of keeping a raw pointer. Without a spawn point the wait still happens, but
        // nothing is spawned.
        co_await engine::WaitSeconds(engine::Random::Range(kSpawnGapMin, kSpawnGapMax));
        if (engine::GameObject* z = copy.get()) Prepare(*z);
    }
    for (int i = 0; row(enemySpawnCount) && i < enemySpawnCount[wave - 1]; ++i) {
        // Drawn even when there are no kinds, but used as an index only after the check for an
        // empty list below.
        const int kind = engine::Random::Range(0, static_cast<int>(enemy.size()));
        engine::GameObject* point = RandomSpawnPoint();
        engine::Ref<engine::GameObject> copy;
        if (point && !enemy.empty())
            copy = engine::Instantiate(enemy[kind], point->transform().position(), engine::math::Identity());
        co_await engine::WaitSeconds(engine::Random::Range(kSpawnGapMin, kSpawnGapMax));
        if (engine::GameObject* z = copy.get()) Prepare(*z);
    }
}

// The target is set before the wave check, so a zombie whose wait ends after the last wave is
// cleared still gets one. The level is that of the wave running now.
void ArenaSpawner::Prepare(engine::GameObject& zombie) {
    if (auto* e = zombie.GetComponent<Enemy>()) e->target = engine::FindWithTag("Player");
    if (wave < 1 || static_cast<size_t>(wave) > zombieLevel.size()) return;  // wave 21: no level to give
    if (auto* level = zombie.GetComponent<EnemyLevel>()) {
        level->zombieLevel = zombieLevel[wave - 1];
        // Called after the new level is stored, so that it can work from it.
        level->SetValues();
    }
}

}  // namespace game
