/*
 * Turns an image into PNG bytes in memory and only then hands them to the file writer, so an image
 * that cannot be encoded never reaches the target path.
 */
#include "engine/render/Screenshot.h"

#include <stdexcept>
#include <string>

#include "engine/core/OutputFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace skipper {

void Screenshot::writePng(const std::string& path, const Image& image) {
    // Runs before the emptiness test and the encoder, which both go by the image's own figures.
    image.validate();
    if (image.empty()) throw std::invalid_argument("screenshot '" + path + "': the image has no pixels");
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<char*>(data), size_t(size));
    };
    // The stride of width * channels means rows lie back to back with one byte a channel: 100
    // pixels of 4 channels step 400 bytes.
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, image.channels, image.pixels.data(),
                                image.width * image.channels))
        throw std::runtime_error("could not write screenshot '" + path + "': the picture could not be encoded");
    try {
        OutputFile::write(path, png);
    } catch (const std::runtime_error& e) {
        // The cause is kept and the path put in front.
        throw std::runtime_error("could not write screenshot '" + path + "': " + e.what());
    }
}

}  // namespace skipper
