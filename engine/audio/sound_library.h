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
    // The shared library, built on first use or by Prepare (safe from any thread; callers wait for
    // a build under way).
    static const SoundLibrary& Get();
    // Starts building the shared library on worker threads and returns at once, so the sounds are
    // ready by the time the first level asks for them instead of costing its activation. Calling
    // it again, or after Get, does nothing.
    static void Prepare();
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
