/*
 * Drives two audio sources: one loops the level's track, the other plays short stings over it.
 * Start picks the track through LevelScene and prepares both sources; Update then watches the
 * arena spawner for a new wave and the pause menu for the end of the game. The first frame that
 * sees the end latches ended_, which stops the wave stings and starts the fade counted in
 * sinceEnd_.
 */
#include "game/modes/game_music.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "game/modes/arena_spawner.h"
#include "game/modes/pause_menu.h"
#include "game/player/player_health.h"
#include "game/state/menu_buttons.h"

namespace game {

void GameMusic::Describe(engine::Schema<GameMusic>& s) {
    auto unit = [](const char* what) {
        return [what](const float& v, engine::ReadContext& c) {
            // Written as a negated range so that NaN, which fails both comparisons, is reported
            // too.
            if (!(v >= 0 && v <= 1)) c.Error(std::string(what) + " must be 0 to 1");
        };
    };
    s.Field("music", &GameMusic::music)
        .Field("stings", &GameMusic::stings)
        .Field("pauseMenu", &GameMusic::pauseMenu)
        .Field("levelMusic", &GameMusic::levelMusic)
        .Field("waveSting", &GameMusic::waveSting)
        .Field("victorySting", &GameMusic::victorySting)
        .Field("defeatSting", &GameMusic::defeatSting)
        .Field("volume", &GameMusic::volume, unit("volume"))
        .Field("stingVolume", &GameMusic::stingVolume, unit("stingVolume"))
        .Field("endFade", &GameMusic::endFade, [](const float& v, engine::ReadContext& c) {
            if (!(v > 0)) c.Error("endFade must be above 0");
        });
}

int GameMusic::LevelScene() {
    if (engine::GameObject* menu = engine::FindWithTag("CanvasMenu"))
        if (auto* mb = menu->GetComponent<MenuButtons>(); mb && mb->loadedSceneNum >= 1) return mb->loadedSceneNum;
    // Reached when the menu holds no scene choice. A name ending in 3 gives '3' - '0' = 3; a final
    // 0 is not accepted, so the result is at least 1.
    const std::string& name = engine::SceneManager::ActiveSceneName();
    if (!name.empty() && name.back() >= '1' && name.back() <= '9') return name.back() - '0';
    return 1;
}

void GameMusic::Start() {
    if (engine::GameObject* a = engine::FindWithTag("ArenaSpawner")) arena_ = a->GetComponent<ArenaSpawner>();
    if (engine::AudioSource* m = music.get()) {
        const int level = LevelScene();
        // Scene numbers start at 1 and indexes at 0: with three clips, scene 5 is clamped to 3 and
        // plays index 2. The empty test must come first, since std::clamp is undefined when its
        // upper bound is below its lower one.
        if (!levelMusic.empty())
            m->clip = levelMusic[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(levelMusic.size())) - 1)];
        m->loop = true;
        m->ignoreTimeScale = true;
        m->music = true;
        m->volume = volume;
        if (m->clip) m->Play();
    }
    if (engine::AudioSource* s = stings.get()) {
        s->ignoreTimeScale = true;
        s->music = true;
    }
}

void GameMusic::Sting(const engine::Asset<engine::AudioClip>& clip) {
    // Counts requests, including those with no source or clip to play.
    ++stingsPlayed_;
    if (engine::AudioSource* s = stings.get(); s && clip) s->PlayOneShot(clip, stingVolume);
}

void GameMusic::Update() {
    // A wave's sting: at each new wave of a running arena game (the spawner switches itself off in
    // a mission), the first one included; none for the "wave" after the last.
    if (ArenaSpawner* a = arena_.get(); a && a->enabled() && !ended_) {
        if (a->wave != lastWave_ && a->wave <= 20 && a->wave > lastWave_) Sting(waveSting);
        lastWave_ = a->wave;
    }
    PauseMenu* pm = pauseMenu.get();
    if (pm && pm->ended() && !ended_) {
        ended_ = true;
        bool dead = false;
        // Without a player or its PlayerHealth the end counts as a victory.
        if (engine::GameObject* p = engine::FindWithTag("Player"))
            if (auto* h = p->GetComponent<PlayerHealth>()) dead = h->death;
        victory_ = !dead;
        Sting(victory_ ? victorySting : defeatSting);
    }
    if (ended_) {
        sinceEnd_ += engine::Time::unscaledDeltaTime;
        if (engine::AudioSource* m = music.get()) {
            // With volume 0.4 and endFade 1.5, 0.75 s after the end gives 0.4 * 0.5 = 0.2;
            // std::max stops the result from going negative later.
            m->volume = volume * std::max(0.f, 1 - sinceEnd_ / endFade);
            if (sinceEnd_ >= endFade && m->isPlaying()) m->Stop();
        }
    }
}

}  // namespace game
