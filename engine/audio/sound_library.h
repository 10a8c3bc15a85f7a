#pragma once
// The game's sounds, synthesised by our own recipes the first time any is asked for and then kept
// in memory for the life of the process. The "sound" asset kind looks names up here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class SoundLibrary {
public:
    // The shared library, built on first use (safe from any thread; later callers wait for it).
    static const SoundLibrary& Get();
    // A library built afresh (the benchmark measures this).
    static SoundLibrary Build();

    // Null for an unknown name.
    std::shared_ptr<AudioClip> Find(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }

private:
    std::vector<std::shared_ptr<AudioClip>> clips_;  // in SoundNames() order
};

// `shamble --export-sounds DIR`: writes every clip as DIR/<name>.wav (16-bit mono). Returns the
// number written, or -1 with `error` set.
int ExportSoundLibrary(const std::string& dir, std::string& error);

}  // namespace engine
