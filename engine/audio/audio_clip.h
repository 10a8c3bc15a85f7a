#pragma once
// A sound the game can play: mono 16-bit samples at a sample rate. Clips are shared and never change
// after they are made; the sound library builds them and the "sound" asset kind names them.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, std::vector<int16_t> samples);
    // From float samples in -1..1; values beyond are clamped, never wrapped.
    static AudioClip FromFloat(std::string name, int frequency, const std::vector<float>& samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }  // samples per second, > 0
    size_t samples() const { return data_.size(); }
    double length() const { return frequency_ > 0 ? static_cast<double>(data_.size()) / frequency_ : 0; }  // seconds
    const std::vector<int16_t>& data() const { return data_; }
    // Unique per clip in this process (device buffers are cached by it).
    uint64_t id() const { return id_; }

    // Loudness measures on the -1..1 scale.
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    int frequency_;
    std::vector<int16_t> data_;
    uint64_t id_;
};

}  // namespace engine
