#pragma once
// An 8-bit picture in memory, rows from the top, as screenshots and textures use it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace skipper {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;             // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;  // width * height * channels bytes, top row first

    Image() = default;
    Image(int width, int height, int channels = 4);

    bool empty() const { return pixels.empty(); }
    // The pixel at column x, row y counted from the top; channels past the image's read 255.
    // Throws std::out_of_range naming the position and the size.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, const glm::u8vec4& color);
    // Throws std::invalid_argument when the sizes and the pixel count disagree.
    void validate() const;
};

}  // namespace skipper
