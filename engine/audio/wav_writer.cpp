#include "engine/audio/wav_writer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {
void Put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples() * 2);
    const uint32_t rate = static_cast<uint32_t>(clip.frequency());
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);  // format chunk size
    Put16(b, 1);   // PCM
    Put16(b, 1);   // mono
    Put32(b, rate);
    Put32(b, rate * 2);  // bytes per second
    Put16(b, 2);         // bytes per frame
    Put16(b, 16);        // bits per sample
    b += "data";
    Put32(b, dataBytes);
    for (int16_t s : clip.data()) Put16(b, static_cast<uint16_t>(s));  // little-endian two's complement

    // Write beside the target and rename, so an interrupted export never leaves half a file.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(b.data(), static_cast<std::streamsize>(b.size())) || !f.flush()) {
            error = "cannot write '" + tmp + "'";
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot rename '" + tmp + "' to '" + path + "': " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
