#pragma once
// GameMusic: the level's music on the level canvas. It loops the music of the level scene (the
// one chosen in the menu, else the one the scene's name says), quiet under the effects at
// `volume`, plays a sting when an arena wave begins, and at the end of the game fades the loop out
// under a victory or a defeat sting. Both sources run on real time, so the slowed end of a game
// does not drag the music down in pitch.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/schema.h"

namespace engine {
class AudioSource;
}

namespace game {

class ArenaSpawner;
class PauseMenu;

class GameMusic : public engine::Component {
public:
    engine::Ref<engine::AudioSource> music;   // plays the loop
    engine::Ref<engine::AudioSource> stings;  // plays the stings over it
    engine::Ref<PauseMenu> pauseMenu;
    std::vector<engine::Asset<engine::AudioClip>> levelMusic;  // by level scene 1, 2, 3
    engine::Asset<engine::AudioClip> waveSting;
    engine::Asset<engine::AudioClip> victorySting;
    engine::Asset<engine::AudioClip> defeatSting;
    float volume = 0.4f;       // the loop's volume, 0..1
    float stingVolume = 0.7f;  // 0..1
    float endFade = 1.5f;      // real seconds for the loop to fade at the end of a game, > 0

    static void Describe(engine::Schema<GameMusic>& s);
    void Start() override;
    void Update() override;

    // The level scene whose music plays: MenuButtons' choice, else the digit ending the scene's name.
    static int LevelScene();
    int stingsPlayed() const { return stingsPlayed_; }
    bool endedWithVictory() const { return victory_; }

private:
    void Sting(const engine::Asset<engine::AudioClip>& clip);
    engine::Ref<ArenaSpawner> arena_;
    int lastWave_ = 0;
    bool ended_ = false;
    bool victory_ = false;
    float sinceEnd_ = 0;
    int stingsPlayed_ = 0;
};

}  // namespace game
