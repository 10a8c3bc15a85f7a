#pragma once
// RIFF WAVE files of clips, so the synthesised sounds can be listened to outside the game.
#include <string>

namespace engine {

class AudioClip;

// 16-bit mono PCM at the clip's rate. False with `error` set when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error);

}  // namespace engine
