#pragma once
// An RGBA picture in memory, rows from the bottom (like screen pixels: origin bottom-left, y up).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    struct Pixel {
        uint8_t r, g, b, a;
    };
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Writes a PNG (opaque: alpha is dropped); false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Bitmap& image, std::string& error);

}  // namespace engine
