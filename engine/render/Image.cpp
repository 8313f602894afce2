/*
 * Keeps an image's sizes and byte buffer in agreement and gives checked access to single pixels.
 * Pixels lie row by row with their channels side by side; at and set share that index arithmetic
 * and throw outside it.
 */
#include "engine/render/Image.h"

#include <stdexcept>
#include <string>

namespace skipper {

namespace {

std::string sizeText(const Image& image) {
    return std::to_string(image.width) + "x" + std::to_string(image.height) + "x" + std::to_string(image.channels);
}

}  // namespace

Image::Image(int w, int h, int c) : width(w), height(h), channels(c) {
    // Runs before the allocation, since a negative size cast to size_t would ask for a huge
    // buffer.
    validate();
    pixels.assign(size_t(w) * size_t(h) * size_t(c), 0);
}

void Image::validate() const {
    if (width <= 0 || height <= 0) throw std::invalid_argument("image size " + sizeText(*this) + " is not positive");
    if (channels != 3 && channels != 4)
        throw std::invalid_argument("image " + sizeText(*this) + " has " + std::to_string(channels) +
                                    " channels, expected 3 or 4");
    const size_t expected = size_t(width) * size_t(height) * size_t(channels);
    // An empty buffer passes, as in the constructor, where the pixels don't exist yet; at and set
    // refuse such an image.
    if (!pixels.empty() && pixels.size() != expected)
        throw std::invalid_argument("image " + sizeText(*this) + " holds " + std::to_string(pixels.size()) +
                                    " bytes, expected " + std::to_string(expected));
}

glm::u8vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                sizeText(*this) + " image");
    // In a 4 wide RGB image, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
    return glm::u8vec4(p[0], p[1], p[2], channels == 4 ? p[3] : 255);
}

void Image::set(int x, int y, const glm::u8vec4& color) {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                sizeText(*this) + " image");
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
    // With three channels the color's alpha is dropped.
    for (int c = 0; c < channels; ++c) p[c] = color[c];
}

}  // namespace skipper
